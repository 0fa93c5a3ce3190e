#pragma once
// Clips for the animation tests: declarations built from XML in memory, element clocks
// on a time system the test drives by hand, and a recorder in place of the sound port.
#include "anim/ClipObject.h"
#include "anim/ClipServices.h"
#include "core/decl/BinDump.h"
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ClipsLoader.h"
#include "core/time/TimeSystem.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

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
using CSoundRecorder = kt::test::CRecordingSoundPort;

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
