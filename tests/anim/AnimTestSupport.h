#pragma once
// Clips for the animation tests: declarations built from XML in memory, element clocks
// on a time system the test drives by hand, and a recorder in place of the audio manager.
#include "anim/ClipObject.h"
#include "anim/ClipServices.h"
#include "core/decl/BinDump.h"
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ClipsLoader.h"
#include "core/time/TimeSystem.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kt::misc::anim::test {

// Holds the clip declarations of an XML text (a document of top-level "Clip" elements).
inline bool DeclareClips(const std::string& clips)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + clips;
    core::ClipsLoader loader;
    if (!loader.Parse(xml.data(), static_cast<uint32_t>(xml.size())))
        return false;
    core::CBinDump dump;
    dump.Adopt(loader.MakeDump());
    return core::CClipDeclarations::Instance().TakeDump(std::move(dump), "test clips");
}

// Game time that moves only when the test says so; element clocks run on it.
class CDrivenClipTime {
public:
    CDrivenClipTime() : m_System([this] { return m_ClockMs; })
    {
        Advance(20); // the offset the time system starts with: game time starts at 0
        SetClipTimeSystem(&m_System);
    }
    ~CDrivenClipTime() { SetClipTimeSystem(nullptr); }
    void Advance(int ms)
    {
        m_ClockMs += ms;
        m_System.Update();
    }
    core::CTimeSystem& System() { return m_System; }

private:
    double m_ClockMs = 1000.0;
    core::CTimeSystem m_System;
};

// Declared sounds and what the clips did with them.
class CSoundRecorder : public IClipSoundPort {
public:
    struct SType {
        float Length = -1.0f; // what the type reports
        int Repeat = 0;
        float InstanceLength = 0.0f;
        float Volume = 80.0f;
    };
    struct SStart {
        std::string Name;
        sound::SoundHandle Handle;
    };

    CSoundRecorder() { SetClipSoundPort(this); }
    ~CSoundRecorder() override { SetClipSoundPort(nullptr); }

    void Reset()
    {
        Types.clear();
        Starts.clear();
        Live.clear();
        Stopped.clear();
        Paused.clear();
        Volumes.clear();
        Positions.clear();
    }

    sound::SoundHandle Play(const char* name) override
    {
        const auto type = Types.find(name);
        if (type == Types.end())
            return 0;
        const sound::SoundHandle handle = ++m_Last;
        Starts.push_back({name, handle});
        Live[handle] = name;
        return handle;
    }
    bool IsPlaying(sound::SoundHandle handle) override { return Live.count(handle) != 0; }
    void Stop(sound::SoundHandle handle, float) override
    {
        Stopped.push_back(handle);
        Live.erase(handle);
    }
    void SetPaused(sound::SoundHandle handle, bool pause) override
    {
        if (pause)
            Paused.insert(handle);
        else
            Paused.erase(handle);
    }
    void SetVolume(sound::SoundHandle handle, float volume) override { Volumes[handle] = volume; }
    float GetDeclaredVolume(sound::SoundHandle handle) override { return Types[Live[handle]].Volume; }
    float GetLength(sound::SoundHandle handle) override { return Types[Live[handle]].InstanceLength; }
    void SetPosition(sound::SoundHandle handle, float seconds) override { Positions[handle] = seconds; }
    int GetTypeRepeat(const char* name) override { return Types.count(name) ? Types[name].Repeat : 0; }
    float GetTypeLength(const char* name) override { return Types.count(name) ? Types[name].Length : 0.0f; }

    std::map<std::string, SType> Types;
    std::vector<SStart> Starts;
    std::map<sound::SoundHandle, std::string> Live;
    std::vector<sound::SoundHandle> Stopped;
    std::set<sound::SoundHandle> Paused;
    std::map<sound::SoundHandle, float> Volumes;
    std::map<sound::SoundHandle, float> Positions;

private:
    sound::SoundHandle m_Last = 0;
};

// Collects the events elements reach, in order.
class CEventRecorder : public IClipEventListener {
public:
    void OnClipEvent(const char* name) override { Names.push_back(name); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(Names);
        return taken;
    }
    std::vector<std::string> Names;
};

using graphics::test::CLogCapture;

} // namespace kt::misc::anim::test
