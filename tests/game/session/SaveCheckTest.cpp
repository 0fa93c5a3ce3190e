#include "tests/qe/QuestTestSupport.h"
#include "tests/game/hud/HudTestSupport.h"
#include "tests/game/play/PlayTestSupport.h"

#include "core/time/TimeSystem.h"
#include "game/commands/RegisterCommands.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "game/session/SaveCheck.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/Minigame.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/game/session/DemoWindowFixture.h"
#include "tests/game/session/ExampleQuestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::CTempFolder;
using kt::test::WriteDiskFile;

// The example quest played by a current player, with the save check on.
class SaveCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Save = test::MakeCurrentPlayer(m_Folder.Path());
        EnableSaveCheck("check.replay");
    }
    void TearDown() override
    {
        StopSaveCheck();
    }

    std::string ReadSaveBytes() const { return kt::test::ReadDiskFile(m_Save); }

    test::CExampleQuestFolder m_Folder{"kt_save_check"};
    std::string m_Save;
};

// The fresh game is loaded beside the one played and leaves nothing of itself behind:
// the game window, the receiver of new mini-games, the random sequence and the save
// file stay as they were, and a game just begun passes.
TEST_F(SaveCheckTest, LeavesThePlayedGameAsItWas)
{
    boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
    ASSERT_TRUE(window->InitLevel("level_01", nullptr));
    const std::string save = ReadSaveBytes();
    SeedMinigameRandom(7);
    const int drawn = MinigameRandom();
    SeedMinigameRandom(7);

    CheckSave(*window, "press", {10, 10});

    EXPECT_FALSE(HasSaveCheckFailed());
    EXPECT_EQ(CGameWindow::Instance(), window.get());
    EXPECT_EQ(qe::CMinigameFactory::Instance().GetCreatedCallbackUserData(), &window->GetMinigameHost());
    EXPECT_EQ(MinigameRandom(), drawn);
    EXPECT_EQ(ReadSaveBytes(), save);
}

// The demo's second level played by clicks, with the save check at every press and
// release (the take-item popup flies only while drawn).
class SaveCheckDemoTest : public test::DemoWindowFixture {
protected:
    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        EnableSaveCheck("search.replay");
    }
    void TearDown() override
    {
        StopSaveCheck();
        DemoWindowFixture::TearDown();
    }
};

// The search's reward handed over through the popup while the check loads the search
// beside it at each click: the played search still ends when the medal lands, and the
// medal, taken from the inventory onto the pointer, opens the gate.
TEST_F(SaveCheckDemoTest, TheSearchEndsAndItsMedalOpensTheGate)
{
    ASSERT_TRUE(m_Window->InitLevel("level_02", nullptr));
    Run(500);
    Click(800, 175);
    Run(1000);
    ASSERT_EQ(Top(), "shelf");
    for (const kt::core::CPoint& item : {kt::core::CPoint(300, 160), kt::core::CPoint(650, 390),
                                         kt::core::CPoint(180, 560), kt::core::CPoint(820, 560)})
        Click(item.X, item.Y);
    Run(1000);
    qe::CSceneObject* medal = m_Window->GetLevel()->FindObjectByPath("shelf/medal");
    ASSERT_EQ(m_Window->GetHud().GetTakeItemPopup().GetObject(), medal);
    Click(512, 400);
    Run(1500);
    EXPECT_EQ(Top(), "garden");
    EXPECT_TRUE(m_Window->GetInventory().Contains(medal));
    // The strip slides up under the pointer at the bottom edge; its first cell holds the
    // medal.
    m_Window->OnMouseMove({297, 750}, 0, false);
    Run(1000);
    Click(297, 752);
    EXPECT_EQ(m_Window->GetCursorItem().GetObject(), medal);
    Click(500, 400);
    EXPECT_FALSE(m_Window->GetInventory().Contains(medal));
    EXPECT_TRUE(m_Window->IsCutsceneMode());
    EXPECT_FALSE(HasSaveCheckFailed());
}

// The list the replay runs use allows only what a street organ's load settles on
// purpose, object by object; any other difference of the organ still fails.
TEST_F(SaveCheckTest, TheKnownFaultsAllowOnlyWhatTheStreetOrgansLoadSettles)
{
    ExpectSaveCheckFaults(std::string(KT_DEMO_DIR) + "/../tests/support/save_check_known.txt");
    ASSERT_FALSE(HasSaveCheckFailed());
    const std::string organ = "minigame_street_organ: object street_organ_closeup/";
    struct SCase {
        std::string fault;
        bool known;
    };
    const SCase cases[] = {
        {organ + "torch_area: hidden before, shown after the save", true},
        {organ + "point_1_area: shown before, hidden after the save", true},
        {organ + "point_2: shown before, hidden after the save", true},
        {organ + "flare_night: hidden before, shown after the save", true},
        {organ + "sword_cursor: held on the pointer before the save, hidden after it", true},
        {organ + "prince_at_bridge_day: hidden before, shown after the save", true},
        {organ + "bear_day: opacity 0.84, after the save 1.00", true},
        // A marker shown, or a prop or the prince moved or lost, is no part of the settle.
        {organ + "point_2: hidden before, shown after the save", false},
        {organ + "point_1: at (300.0, 200.0), after the save at (310.0, 200.0)", false},
        {organ + "gate_day: shown before, hidden after the save", false},
        {organ + "owl_night: hidden before, shown after the save", false},
        {organ + "bear_day: shown before, hidden after the save", false},
        {organ + "prince_at_bridge_day: shown before, hidden after the save", false},
        {organ + "day: another picture after the save", false},
        {organ + "torch: at (100.0, 50.0), after the save at (112.0, 50.0)", false},
        {"with minigame_street_organ open: the pointer holds an item after the save", false},
        {"with minigame_street_organ open: saved again and loaded, the game saves otherwise: the level block "
         "differs at byte 40 (object street_organ_closeup/torch_area)",
         false},
        {"minigame_shooting_range: object shooting_range_closeup/scope_red: at (512.0, 384.0), after the save at "
         "(500.0, 300.0)",
         true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsKnownSaveCheckFault(c.fault), c.known) << c.fault;
}

} // namespace
} // namespace game
