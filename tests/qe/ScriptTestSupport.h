#pragma once
// A headless harness for the script runtime: a level built from quest XML as the game
// builds it, a fake owner counting snapshots, recording stand-ins for the game's
// commands, a driven clock and clicks through the scene.
#include "core/time/TimeSystem.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/Commands.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptStore.h"
#include "tests/qe/QuestTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qe::test {

class COwnerCounter : public CSavableState {
public:
    bool Snapshot() override
    {
        ++Snapshots;
        return true;
    }
    int Snapshots = 0;
};

struct SCommandCall {
    std::string Name;
    std::vector<std::string> Arguments;
    std::string Scene;
    void* Owner = nullptr;
};

class ScriptHarness : public ::testing::Test {
protected:
    // The game's commands the demo uses; each finishes after its set number of frames
    // (0: at creation).
    static constexpr const char* kStubs[] = {"open_scene", "take", "say", "remove", "complete_level"};

    class CStubCommand : public scripts::CCommandBase {
    public:
        CStubCommand(CScene* scene, void* owner, int frames) : CCommandBase(scene, owner), m_Frames(frames)
        {
            if (m_Frames <= 0)
                SetFinished();
        }
        void Update() override
        {
            if (!IsFinished() && --m_Frames <= 0)
                SetFinished();
        }

    private:
        int m_Frames;
    };

    void SetUp() override
    {
        m_Old = std::filesystem::current_path();
        kt::core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        kt::core::CTimeSystem::Instance().Update();
        for (const char* name : kStubs)
            RegisterStub(name);
    }
    void TearDown() override
    {
        m_Level.reset();
        for (const char* name : kStubs)
            scripts::CCommandFactory::Instance().Unregister(name);
        for (const std::string& name : m_Extra)
            scripts::CCommandFactory::Instance().Unregister(name.c_str());
        scripts::CScriptStore::Instance().Clear();
        kt::core::CTimeSystem::Instance().SetClockSource(nullptr);
        std::filesystem::current_path(m_Old);
    }

    void RegisterStub(const std::string& name)
    {
        if (std::find(std::begin(kStubs), std::end(kStubs), name) == std::end(kStubs))
            m_Extra.push_back(name);
        scripts::CCommandFactory::Instance().Register(
            name.c_str(), [this, name](const scripts::SNamedCommandRecord& record, CScene* scene, void* owner) {
                SCommandCall call{name, {}, scene ? scene->GetName().GetText() : "", owner};
                for (uint32_t i = 0; i < scripts::GetArgumentCount(record); ++i)
                    call.Arguments.push_back(scripts::GetArgument(record, i));
                Calls.push_back(call);
                return new CStubCommand(scene, owner, Frames[name]);
            });
    }

    CLevel& Make(const std::string& xml, const char* level = "L")
    {
        kt::test::WriteDiskFile(m_Folder / "properties/quest.xml", xml);
        std::filesystem::current_path(m_Folder.Path());
        m_Quest.BuildFromXml();
        scripts::CScriptStore::Instance().BuildFromXml();
        m_Level.reset(m_Quest.CreateLevel(level, &m_Window, &Owner));
        EXPECT_NE(m_Level, nullptr);
        return *m_Level;
    }
    // A level "L" of one scene "s" (guid "S") with these objects and scripts.
    CLevel& MakeScene(const std::string& objects, const std::string& scripts)
    {
        return Make(OneSceneXml(objects, scripts));
    }

    // frames frames of ms milliseconds each: the clock, the time system, the scripts.
    void Frame(int frames = 1, int ms = 16)
    {
        for (int i = 0; i < frames; ++i) {
            m_Now += ms;
            kt::core::CTimeSystem::Instance().Update();
            m_Level->UpdateScripts();
        }
    }

    bool Click(const char* scene, int x, int y, const char* item = "")
    {
        return m_Level->FindScene(scene)->OnClick({x, y}, item);
    }

    scripts::CLevelScripts& Scripts() { return *m_Level->GetScripts(); }
    scripts::CBlockBase* Block(const char* guid) { return Scripts().FindBlock(guid); }
    template <typename T>
    T* BlockAs(const char* guid)
    {
        return dynamic_cast<T*>(Block(guid));
    }
    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> names;
        for (const SCommandCall& call : Calls)
            names.push_back(call.Name);
        return names;
    }

    bool Available(const char* guid) { return BlockAs<scripts::CActionBlock>(guid)->IsAvailable(); }
    // "name(first argument) " per call.
    std::string Said() const
    {
        std::string text;
        for (const auto& call : Calls)
            text += call.Name + (call.Arguments.empty() ? "" : "(" + call.Arguments[0] + ")") + " ";
        return text;
    }

    COwnerCounter Owner;
    int m_Window = 0; // the opaque owner context
    std::vector<SCommandCall> Calls;
    std::map<std::string, int> Frames;
    std::unique_ptr<CLevel> m_Level;

private:
    kt::test::CTempFolder m_Folder{"kt_scripts"};
    std::filesystem::path m_Old;
    CQuestStructure m_Quest;
    double m_Now = 1000.0;
    std::vector<std::string> m_Extra;
};

// An area named id with guid id over the rectangle.
inline std::string Rect(const char* id, int x, int y, int w, int h, const char* extra = "")
{
    const auto p = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    return std::string("<area id=\"") + id + "\" guid=\"" + id + "\"" + extra + ">" + p(x, y) + p(x + w, y) + p(x + w, y + h) +
           p(x, y + h) + "</area>";
}

// A door block from the object to the scene, and an action block on the object (wanting
// the item when one is given) with no commands, named after their object.
inline std::string DoorBlock(const char* object, const char* scene)
{
    return std::string("<scene_block guid=\"b_") + object + "\" object=\"" + object + "\" scene=\"" + scene + "\"/>";
}

inline std::string ActionBlock(const char* object, const char* item = nullptr)
{
    return std::string("<action_block guid=\"a_") + object + "\" object=\"" + object + "\"" +
           (item ? std::string(" active_object=\"") + item + "\"" : "") + "><correct_commands/></action_block>";
}

// A 1024 x 768 scene element of the level's structure.
inline std::string SceneElement(const char* id, const char* guid, int flags)
{
    return std::string("<scene id=\"") + id + "\" guid=\"" + guid + "\" flags=\"" + std::to_string(flags) +
           "\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>";
}

} // namespace qe::test
