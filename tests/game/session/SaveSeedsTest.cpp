#include "tests/game/hud/HudTestSupport.h"
#include "tests/game/play/PlayTestSupport.h"

#include "core/time/TimeSystem.h"
#include "game/commands/RegisterCommands.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/play/FrontEndLinks.h"
#include "game/session/GameWindow.h"
#include "qe/world/Scene.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;
using WindowPtr = boost::intrusive_ptr<CGameWindow>;

// The save reader's fuzz target starts from saves the game writes on the demo, a byte of
// 0 before each (the target's "whole file" mode).
const std::string kSeeds = std::string(kt::test::DemoDir()) + "/../tests/fuzz/seeds/save_file/";

class SaveSeedsTest : public test::QuestFolderFixture {
protected:
    void SetUp() override
    {
        test::EnterDemoData();
        QuestFolderFixture::SetUp();
        m_Save = test::MakeCurrentPlayer(m_Folder.Path());
        RegisterCommands();
        RegisterMinigames();
        LoadQuest(ReadDiskFile(std::string(kt::test::DemoDir()) + "/properties/quest.xml"));
    }
    void TearDown() override
    {
        SetFrontEndLinks({});
        CProfileManager::Destroy();
        QuestFolderFixture::TearDown();
    }
    void RunUntilIdle(CGameWindow& window)
    {
        for (int i = 0; i < 100 && (i == 0 || window.IsScriptBusy()); ++i) {
            m_Time.Step(16);
            window.OnUpdate();
        }
        ASSERT_FALSE(window.IsScriptBusy());
    }
    // The save and its copy as they are now, under the seed name given; bytes kept
    // already are not kept twice.
    void Keep(std::map<std::string, std::string>& seeds, const std::string& name)
    {
        const auto keep = [&seeds](const std::string& as, const std::string& bytes) {
            for (const auto& kept : seeds) {
                if (kept.second == bytes)
                    return;
            }
            seeds[as] = bytes;
        };
        keep(name, ReadDiskFile(m_Save));
        if (fs::exists(m_Save + ".bp"))
            keep(name + "_bp", ReadDiskFile(m_Save + ".bp"));
    }

    test::CDrivenGameTime m_Time;
    std::string m_Save;
};

// A level's first save, one with a puzzle open and one in the search, with their copies.
// KT_WRITE_SAVE_SEEDS=1 writes them into the seed folder; every run checks that those
// there are saves the game reads now.
TEST_F(SaveSeedsTest, TheFuzzSeedsAreSavesTheGameReads)
{
    std::map<std::string, std::string> seeds;
    {
        WindowPtr window(new CGameWindow());
        ASSERT_TRUE(window->InitLevel("level_01", nullptr));
        Keep(seeds, "game_first_save");
        RunUntilIdle(*window);
        window->GetSceneStack().ShowScene(window->GetLevel()->FindScene("postbox_closeup"));
        // Showing a scene asks for a save on the next idle frame: the puzzle is in it.
        RunUntilIdle(*window);
        ASSERT_GT(window->GetMinigameHost().GetCreatedCount(), 0u);
        Keep(seeds, "game_puzzle_save");
    }
    {
        WindowPtr window(new CGameWindow());
        ASSERT_TRUE(window->InitLevel("level_02", nullptr));
        RunUntilIdle(*window);
        ASSERT_GT(window->GetMinigameHost().GetCreatedCount(), 0u);
        // The level's first save is from before its scripts opened the search.
        window->WriteSaveFile();
        Keep(seeds, "game_search_save");
    }
    if (const char* write = std::getenv("KT_WRITE_SAVE_SEEDS"); write && *write == '1') {
        for (const auto& [name, bytes] : seeds)
            WriteDiskFile(kSeeds + name, std::string(1, '\0') + bytes);
    }
    size_t checked = 0;
    for (const auto& entry : fs::directory_iterator(kSeeds)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("game_", 0) != 0)
            continue;
        SCOPED_TRACE(name);
        const std::string seed = ReadDiskFile(entry.path());
        ASSERT_FALSE(seed.empty());
        EXPECT_EQ(seed[0], '\0');
        WriteDiskFile(m_Save, seed.substr(1));
        WindowPtr window(new CGameWindow());
        EXPECT_EQ(window->ReadSaveFile(m_Save), CGameWindow::SaveLoaded);
        ++checked;
    }
    EXPECT_EQ(checked, seeds.size());
    // The puzzle's copy is the level's first save.
    EXPECT_EQ(checked, 4u);
}

} // namespace
} // namespace game
