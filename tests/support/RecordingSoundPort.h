/*
 * Gives tests a sound port that makes no sound and writes down what it was asked to do. A test
 * fills in the public settings, runs the code under test and then reads the records. A play that
 * succeeds gets a handle, which ties together the start, the live entry and any later volume,
 * pause or position. Questions about a handle go back through its start to the name's settings, so
 * they are answered even after the sound was stopped. No time passes here: a sound stays live
 * until a stop call or Reset removes it.
 */
#pragma once
#include "sound/SoundPort.h"

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kt::test {

// Stands in for the sound port while it lives: every name plays (with the parameters its
// entry in Types gives, or the defaults) unless it is listed in Undeclared, and what was
// asked is kept for the test. Handles count from 1, and again after Reset.
class CRecordingSoundPort : public sound::ISoundPort {
public:
    // Read afresh at each question, so changing an entry in Types also changes the answers for
    // sounds already started.
    struct SType {
        float Length = -1.0f; // what the type reports
        int Repeat = 0;
        float InstanceLength = 0.0f;
        float Volume = 80.0f;
    };
    struct SStart {
        std::string Name;
        sound::SoundHandle Handle;
        std::string Group;
    };

    CRecordingSoundPort() { sound::SetSoundPort(this); }
    // Leaves no port set rather than the one before, so of two objects with overlapping lives, the
    // first to go unregisters the other as well.
    ~CRecordingSoundPort() override { sound::SetSoundPort(nullptr); }
    // The registered pointer is this object's own address, which a copy would not share.
    CRecordingSoundPort(const CRecordingSoundPort&) = delete;
    CRecordingSoundPort& operator=(const CRecordingSoundPort&) = delete;

    // Clears the test's settings along with the records, but the port stays registered. Handles
    // held from before must be dropped, since the next play gives 1 again.
    void Reset()
    {
        Types.clear();
        Available = true;
        Undeclared.clear();
        Unplayable.clear();
        UnplayableTold = false;
        m_LastProblem.clear();
        Starts.clear();
        Names.clear();
        Calls.clear();
        Live.clear();
        Stopped.clear();
        Paused.clear();
        Volumes.clear();
        GroupVolumes.clear();
        Positions.clear();
        m_Last = 0;
    }

    bool IsAvailable() override { return Available; }
    bool HasSoundType(const char* name) override { return Undeclared.count(name) == 0; }
    // A refused play returns 0 and leaves no trace in Starts, Names or Calls. Only a name in
    // Unplayable leaves a reason; an unavailable port or an undeclared name leaves it empty.
    sound::SoundHandle PlayInGroup(const char* name, const char* group) override
    {
        // Cleared before any return, so a reason never outlives the play it belongs to.
        m_LastProblem.clear();
        if (!Available || !HasSoundType(name))
            return 0;
        if (const auto unplayable = Unplayable.find(name); unplayable != Unplayable.end()) {
            m_LastProblem = unplayable->second;
            return 0;
        }
        const sound::SoundHandle handle = ++m_Last;
        Starts.push_back({name, handle, group ? group : ""});
        Names.push_back(name);
        Calls.push_back(std::string("Play ") + name);
        Live[handle] = name;
        return handle;
    }
    std::string GetLastPlayProblem() override { return m_LastProblem; }
    bool WasLastPlayProblemTold() override { return UnplayableTold && !m_LastProblem.empty(); }
    bool IsPlaying(sound::SoundHandle handle) override { return Live.count(handle) != 0; }
    // Noted even for a handle that is not live. The sound goes at once, whatever the fade, and a
    // fade of 0 is left out of the text.
    void Stop(sound::SoundHandle handle, float fadeMs) override
    {
        Calls.push_back("Stop " + std::to_string(handle) + (fadeMs != 0.0f ? " fade " + Number(fadeMs) : ""));
        Stopped.push_back(handle);
        Live.erase(handle);
    }
    void StopGroup(const char* group, float fadeMs) override
    {
        Calls.push_back(std::string("StopGroup ") + group + " fade " + Number(fadeMs));
        // Live holds no groups, so they are looked up in Starts; erasing a handle that has already
        // gone does nothing. Stopped is filled by Stop alone.
        for (const SStart& start : Starts) {
            if (start.Group == group)
                Live.erase(start.Handle);
        }
    }
    void StopType(const char* name, float fadeMs) override
    {
        Calls.push_back(std::string("StopType ") + name + " fade " + Number(fadeMs));
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        for (auto live = Live.begin(); live != Live.end();)
            live = live->second == name ? Live.erase(live) : std::next(live);
    }
    void StopAll(float fadeMs) override
    {
        Calls.push_back("StopAll fade " + Number(fadeMs));
        Live.clear();
    }
    // A paused sound still counts as playing, since Live is untouched.
    bool SetPaused(sound::SoundHandle handle, bool pause) override
    {
        Calls.push_back((pause ? "Pause " : "Resume ") + std::to_string(handle));
        if (pause)
            Paused.insert(handle);
        else
            Paused.erase(handle);
        return Live.count(handle) != 0;
    }
    float GetVolume(sound::SoundHandle handle) override
    {
        const auto set = Volumes.find(handle);
        return set != Volumes.end() ? set->second : GetDeclaredVolume(handle);
    }
    float GetDeclaredVolume(sound::SoundHandle handle) override { return TypeOf(handle).Volume; }
    void SetVolume(sound::SoundHandle handle, float volume) override
    {
        Calls.push_back("SetVolume " + std::to_string(handle) + " " + Number(volume));
        Volumes[handle] = volume;
    }
    float GetGroupVolume(const char* group) override
    {
        const auto set = GroupVolumes.find(group);
        return set != GroupVolumes.end() ? set->second : 100.0f;
    }
    void SetGroupVolume(const char* group, float volume) override { GroupVolumes[group] = volume; }
    float GetLength(sound::SoundHandle handle) override { return TypeOf(handle).InstanceLength; }
    // What SetPosition last set, in milliseconds.
    float GetPosition(sound::SoundHandle handle) override
    {
        // Kept in seconds as set, so 1.5 is reported as 1500.
        const auto set = Positions.find(handle);
        return set != Positions.end() ? set->second * 1000.0f : 0.0f;
    }
    void SetPosition(sound::SoundHandle handle, float seconds) override { Positions[handle] = seconds; }
    // Looks before indexing, because operator[] would add an entry to the test's Types.
    int GetTypeRepeat(const char* name) override { return Types.count(name) ? Types[name].Repeat : 0; }
    float GetTypeLength(const char* name) override { return Types.count(name) ? Types[name].Length : 0.0f; }

    bool Available = true;
    std::map<std::string, SType> Types;
    std::set<std::string> Undeclared;
    // Declared sounds whose file cannot play, with the reason the port gives.
    std::map<std::string, std::string> Unplayable;
    // The port says the player was told of those files already, as the audio manager's does.
    bool UnplayableTold = false;
    std::vector<SStart> Starts;
    // The names asked to play, in order.
    std::vector<std::string> Names;
    // "Play name", "Stop 1", "Stop 1 fade 300", "StopGroup music fade 0", "StopType wind fade 0",
    // "StopAll fade 0",
    // "Pause 1", "Resume 1", "SetVolume 1 80".
    std::vector<std::string> Calls;
    std::map<sound::SoundHandle, std::string> Live;
    std::vector<sound::SoundHandle> Stopped;
    std::set<sound::SoundHandle> Paused;
    std::map<sound::SoundHandle, float> Volumes;
    std::map<std::string, float> GroupVolumes;
    std::map<sound::SoundHandle, float> Positions;

private:
    static std::string Number(float value)
    {
        // Whole values print without decimals: 300.0f gives "300", 0.5f gives "0.500000".
        const int whole = static_cast<int>(value);
        return float(whole) == value ? std::to_string(whole) : std::to_string(value);
    }
    SType TypeOf(sound::SoundHandle handle)
    {
        // Searches Starts, not Live, so stopped sounds are found too; an unknown handle gets the
        // defaults, such as volume 80.
        for (const SStart& start : Starts) {
            if (start.Handle == handle)
                return Types.count(start.Name) ? Types[start.Name] : SType{};
        }
        return SType{};
    }

    sound::SoundHandle m_Last = 0;
    std::string m_LastProblem;
};

} // namespace kt::test
