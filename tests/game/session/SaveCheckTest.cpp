#include "tests/qe/QuestTestSupport.h"
#include "tests/game/hud/HudTestSupport.h"
#include "tests/game/play/PlayTestSupport.h"

#include "core/time/TimeSystem.h"
#include "game/commands/RegisterCommands.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/puzzles/ChessboardMinigame.h"
#include "game/hud/NotesNotepadTab.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "game/session/SaveCheck.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Minigame.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/game/session/DemoWindowFixture.h"
#include "tests/game/session/ExampleQuestFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace game {
namespace {

namespace fs = std::filesystem;
using kt::test::CTempFolder;
using kt::test::WriteDiskFile;

// A load that loses every note: the notes tab read back from the state of one that holds
// none.
void LoseTheNotes(CGameWindow& fresh)
{
    CNotesNotepadTab empty;
    qe::CBinaryWriter writer;
    writer.Allocate(1024);
    empty.SaveState(writer);
    qe::CBinaryReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(fresh.GetHud().GetNotepad().GetNotesTab().LoadState(reader));
}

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

// A load made to lose part of what was saved: the check fails and tells the block, the
// part and what it lost; the game as played passes.
TEST_F(SaveCheckTest, FailsForALoadThatLosesWhatWasSaved)
{
    using CPlay = std::function<void(CGameWindow&)>;
    const CPlay nothing = [](CGameWindow&) {};
    const CPlay withKey = [](CGameWindow& game) {
        game.GetInventory().AddItem(game.GetLevel()->FindObjectByPath("desk_closeup/key"), false);
    };
    const CPlay withNote = [](CGameWindow& game) { game.GetHud().GetNotepad().AddNote("n1", "notes"); };
    const CPlay recharging = [](CGameWindow& game) {
        game.GetHud().GetHintButton().SetState(CHintButton::StateRecharging);
    };
    const CPlay holdingKey = [](CGameWindow& game) {
        qe::CSceneObject* key = game.GetLevel()->FindObjectByPath("desk_closeup/key");
        game.GetCursorItem().Take(key, key, true, 0.0f);
    };
    struct SCase {
        const char* what;
        CPlay play;
        CPlay loseOnLoad;
        const char* told; // empty: the check passes
    };
    const SCase cases[] = {
        {"a game as played", withKey, nothing, ""},
        {"an inventory item", withKey,
         [](CGameWindow& fresh) {
             fresh.GetInventory().RemoveItem(fresh.GetLevel()->FindObjectByPath("desk_closeup/key"));
         },
         "the HUD block's inventory differs at its byte 0 (desk_closeup/key before the save, not after)"},
        {"a note", withNote,
         LoseTheNotes,
         "the HUD block's notepad differs at its byte 194 (n1 before the save, not after)"},
        {"the hint's charge", recharging, [](CGameWindow& fresh) { fresh.GetHud().GetHintButton().Reset(); },
         "the HUD block's hint button (state and charge) differs at its byte 0 (its words 2, 0 before the save, 0, "
         "0 after)"},
        {"an item a script put on the pointer", holdingKey, nothing,
         "the held item desk_closeup/key: held before the save, let go after it"},
        {"a scene object shown", nothing,
         [](CGameWindow& fresh) {
             fresh.GetLevel()->FindObjectByPath("hall/candle")->AddStateFlags(qe::CSceneObject::StateHidden);
         },
         "the level block: object hall/candle: shown before, hidden after the save"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
        ASSERT_TRUE(window->InitLevel("level_01", nullptr));
        c.play(*window);
        SetSaveCheckLoadFault(c.loseOnLoad);
        ::testing::internal::CaptureStderr();
        CheckSave(*window, "press", {10, 10});
        const std::string told = ::testing::internal::GetCapturedStderr();
        const std::string expected = c.told;
        EXPECT_EQ(HasSaveCheckFailed(), !expected.empty()) << told;
        EXPECT_NE(told.find(expected), std::string::npos) << told;
        StopSaveCheck();
        EnableSaveCheck("check.replay");
    }
}

// A line may hold only while an object is shown in the loaded game: a change of the
// candle passes with the key shown after the load, and fails with it hidden.
TEST_F(SaveCheckTest, ALineThatAsksForAnObjectShownHoldsOnlyWithIt)
{
    const fs::path list = m_Folder / "known.txt";
    WriteDiskFile(list, "the level block: object hall/candle: shown before, hidden after the save | if "
                        "desk_closeup/key is shown after the save\n");
    const auto hide = [](const char* path) {
        return [path](CGameWindow& fresh) {
            fresh.GetLevel()->FindObjectByPath(path)->AddStateFlags(qe::CSceneObject::StateHidden);
        };
    };
    for (const bool keyShown : {true, false}) {
        SCOPED_TRACE(keyShown ? "the key shown" : "the key hidden");
        ExpectSaveCheckFaults(list.string());
        boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
        ASSERT_TRUE(window->InitLevel("level_01", nullptr));
        SetSaveCheckLoadFault([&](CGameWindow& fresh) {
            hide("hall/candle")(fresh);
            if (!keyShown)
                hide("desk_closeup/key")(fresh);
        });
        ::testing::internal::CaptureStderr();
        CheckSave(*window, "press", {10, 10});
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(HasSaveCheckFailed(), !keyShown) << told;
        EXPECT_NE(told.find("object hall/candle: shown before, hidden after the save"), std::string::npos) << told;
        StopSaveCheck();
        EnableSaveCheck("check.replay");
    }
}

// A load lets go of what a script put on the pointer, and the item is back in its place:
// the list names it, and nothing else of the key differs.
TEST_F(SaveCheckTest, AHeldItemLetGoIsTheListedChange)
{
    ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
    ASSERT_TRUE(window->InitLevel("level_01", nullptr));
    qe::CSceneObject* key = window->GetLevel()->FindObjectByPath("desk_closeup/key");
    window->GetCursorItem().Take(key, key, true, 0.0f);
    ASSERT_TRUE(key->HasStateFlags(qe::CSceneObject::StateHidden));
    ::testing::internal::CaptureStderr();
    CheckSave(*window, "press", {10, 10});
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(HasSaveCheckFailed()) << told;
    EXPECT_NE(told.find("met a known fault at "), std::string::npos) << told;
    EXPECT_NE(told.find("after the press at (10, 10): the held item desk_closeup/key: held before the save, let go "
                        "after it"),
              std::string::npos)
        << told;
}

// Known faults met at each input (at a new place each time) fill what the check tells;
// a real fault met after them is still told, so a failing run says why.
TEST_F(SaveCheckTest, ARealFaultIsToldAfterManyKnownOnes)
{
    const fs::path list = m_Folder / "known.txt";
    WriteDiskFile(list, "the HUD block's notepad differs at its byte * (known_*before the save, not after)\n");
    ExpectSaveCheckFaults(list.string());
    SetSaveCheckLoadFault(LoseTheNotes);
    std::string told;
    for (int k = 0; k <= 12; ++k) {
        const std::string note = k < 12 ? "known_" + std::to_string(k) : std::string("lost");
        boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
        ASSERT_TRUE(window->InitLevel("level_01", nullptr));
        window->GetHud().GetNotepad().AddNote(note.c_str(), "notes");
        ::testing::internal::CaptureStderr();
        CheckSave(*window, "press", {10, 10 + k});
        told += ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(HasSaveCheckFailed(), k == 12) << told;
    }
    EXPECT_NE(told.find("failed at replay time"), std::string::npos) << told;
    EXPECT_NE(told.find("(lost before the save, not after)"), std::string::npos) << told;
}

// The demo's second level played by clicks, with the save check at every press and
// release (the take-item popup flies only while drawn).
class SaveCheckDemoTest : public test::DemoWindowFixture {
protected:
    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        EnableSaveCheck("search.replay");
        ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    }
    void TearDown() override
    {
        StopSaveCheck();
        DemoWindowFixture::TearDown();
    }
    // The first level, its scripts at rest, with the puzzle of the close-up open over the
    // first workshop, as its door opens it.
    CMinigame* OpenPuzzle(const char* closeup)
    {
        EXPECT_TRUE(m_Window->InitLevel("level_01", nullptr));
        for (int i = 0; i < 600 && m_Window->IsScriptBusy(); ++i)
            Run(16);
        m_Window->GetHud().HideTutorial();
        m_Window->GetSceneStack().ShowScene(m_Window->GetLevel()->FindScene("workshop_a"));
        m_Window->GetSceneStack().ShowScene(m_Window->GetLevel()->FindScene(closeup));
        // The scripts at rest again, so that the check loads the game as it is now.
        Run(16);
        for (int i = 0; i < 600 && m_Window->IsScriptBusy(); ++i)
            Run(16);
        EXPECT_FALSE(m_Window->IsScriptBusy());
        CMinigameHost& host = m_Window->GetMinigameHost();
        EXPECT_EQ(Top(), closeup);
        return host.GetActiveCount() == 1 ? host.GetActive(0) : nullptr;
    }
    // The check at a press, its lines on standard error.
    std::string CheckAPress()
    {
        ::testing::internal::CaptureStderr();
        CheckSave(*m_Window, "press", {512, 384});
        return ::testing::internal::GetCapturedStderr();
    }
};

// The search's reward handed over through the popup while the check loads the search
// beside it at each click: the played search still ends when the medal lands, and the
// medal, taken from the inventory onto the pointer, opens the gate.
TEST_F(SaveCheckDemoTest, TheSearchEndsAndItsMedalOpensTheGate)
{
    ASSERT_NO_FATAL_FAILURE(SearchTheShelf());
    qe::CSceneObject* medal = m_Window->GetLevel()->FindObjectByPath("shelf/medal");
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

// With the forces open after the spanner went into them, a load gives the spanner back,
// the first part of the HUD block and a change the list allows; a load that also loses
// the hint's charge fails, naming the hint button behind it.
TEST_F(SaveCheckDemoTest, AHintChargeLostBehindAnAllowedInventoryChangeFails)
{
    const std::string forcesOpen = "with minigame_forces open: the HUD block's ";
    struct SCase {
        const char* what;
        bool loseCharge;
        std::string told;
    };
    const SCase cases[] = {
        {"the spanner given back", false,
         " met a known fault at *: " + forcesOpen +
             "inventory differs at its byte 0 (workshop_a/spanner after the save, not before)"},
        {"the hint's charge lost too", true,
         " failed at *: " + forcesOpen +
             "hint button (state and charge) differs at its byte 0 (its words 2, 0 before the save, 0, 0 after)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        CMinigame* forces = OpenPuzzle("forces_closeup");
        ASSERT_TRUE(forces);
        ASSERT_STREQ(forces->GetMinigameName(), "minigame_forces");
        // Taken and used on the forcers: neither in the inventory nor in its scene.
        m_Window->GetLevel()->FindObjectByPath("workshop_a/spanner")->AddStateFlags(qe::CSceneObject::StateHidden);
        m_Window->GetHud().GetHintButton().SetState(CHintButton::StateRecharging);
        SetSaveCheckLoadFault([&c](CGameWindow& fresh) {
            if (c.loseCharge)
                fresh.GetHud().GetHintButton().Reset();
        });
        const std::string told = CheckAPress();
        EXPECT_EQ(HasSaveCheckFailed(), c.loseCharge) << told;
        const size_t at = c.told.find('*');
        const size_t head = told.find(c.told.substr(0, at));
        EXPECT_NE(head, std::string::npos) << told;
        EXPECT_NE(told.find(c.told.substr(at + 1), head), std::string::npos) << told;
        StopSaveCheck();
        EnableSaveCheck("forces.replay");
        ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    }
}

// A puzzle that starts again as it loads is held to its pictures as its Init left them,
// which a loaded game shows before its first frame: neither the frames nor a hover before
// the player's first press count as its start. The books light the one under the pointer;
// the forcers move up from the first frame, and a valve lights its two forcers.
TEST_F(SaveCheckDemoTest, APuzzleStartingAgainIsHeldToItsPicturesBeforeItsFirstFrame)
{
    struct SCase {
        const char* closeup;
        const char* minigame;
        int runMs;
        kt::core::CPoint press;
        const char* shown; // a picture the puzzle leaves shown
    };
    const SCase cases[] = {
        {"books_closeup", "minigame_books", 100, {752, 360}, "books_closeup/books/book1"},    // a wrong book
        {"forces_closeup", "minigame_forces", 1000, {950, 300}, "forces_closeup/keyhole"}, // the keyhole, out of step
        {"forces_closeup", "minigame_forces", 1000, {212, 540}, "forces_closeup/keyhole"}, // valve 1
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.closeup);
        NewWindow();
        CMinigame* puzzle = OpenPuzzle(c.closeup);
        ASSERT_TRUE(puzzle);
        ASSERT_STREQ(puzzle->GetMinigameName(), c.minigame);
        Run(c.runMs);
        ::testing::internal::CaptureStderr();
        Click(c.press.X, c.press.Y);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(HasSaveCheckFailed()) << told;
        EXPECT_EQ(told.find(std::string(c.minigame) + ": "), std::string::npos) << told;
        // Its pictures are still compared: one hidden by the load fails.
        SetSaveCheckLoadFault([&c](CGameWindow& fresh) {
            fresh.GetLevel()->FindObjectByPath(c.shown)->AddStateFlags(qe::CSceneObject::StateHidden);
        });
        const std::string hidden = CheckAPress();
        EXPECT_TRUE(HasSaveCheckFailed()) << hidden;
        EXPECT_NE(hidden.find(std::string(c.minigame) + ": object " + c.shown + ": shown before, hidden after the save"),
                  std::string::npos)
            << hidden;
        StopSaveCheck();
        EnableSaveCheck("start.replay");
        ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    }
}

// The chessboard's Skip pressed: a game saved as the fade begins, or half way, comes back
// with every part in, which the list allows; a loose part hidden by a load while its
// board is not shown still fails.
TEST_F(SaveCheckDemoTest, AChessboardSavedDuringItsSkipFadeComesBackWithEveryPartIn)
{
    struct SCase {
        const char* what;
        bool skip;
        int fadeMs;
        bool hideLoosePart;
    };
    const SCase cases[] = {
        {"as the fade begins", true, 0, false},
        {"half way through the fade", true, 150, false},
        {"a loose part lost by the load", false, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        CMinigame* chessboard = OpenPuzzle("chessboard_closeup");
        ASSERT_TRUE(chessboard);
        if (c.skip)
            chessboard->PressSkip();
        Run(c.fadeMs);
        SetSaveCheckLoadFault([&c](CGameWindow& fresh) {
            if (c.hideLoosePart)
                fresh.GetLevel()->FindObjectByPath("chessboard_closeup/out/2")->SetOpacity(0.0f);
        });
        const std::string told = CheckAPress();
        EXPECT_EQ(HasSaveCheckFailed(), c.hideLoosePart) << told;
        EXPECT_NE(told.find(c.hideLoosePart ? "failed at " : "met a known fault at "), std::string::npos) << told;
        EXPECT_NE(told.find("minigame_chessboard: object chessboard_closeup/"), std::string::npos) << told;
        StopSaveCheck();
        EnableSaveCheck("chessboard.replay");
        ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    }
}

// A puzzle made to come back from the state it saves, opened and a part turned: the
// chessboard as built passes; one that writes nothing of its turns fails, named, rather
// than pass as one that starts again.
TEST_F(SaveCheckDemoTest, APuzzleThatSavesNoneOfItsStateFails)
{
    class CForgetfulChessboard : public CChessboardMinigame {
    public:
        void SaveState(qe::CBinaryWriter& writer) override { (void)writer; }
        bool LoadState(qe::CBinaryReader& reader) override { return (void)reader, true; }
    };
    for (const bool forgetful : {false, true}) {
        SCOPED_TRACE(forgetful ? "its turns not saved" : "as built");
        if (forgetful)
            qe::CMinigameFactory::Instance().Register("minigame_chessboard", [] { return new CForgetfulChessboard(); });
        NewWindow();
        ASSERT_TRUE(OpenPuzzle("chessboard_closeup"));
        ::testing::internal::CaptureStderr();
        Click(112, 450); // the first part, a quarter turn
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(HasSaveCheckFailed(), forgetful) << told;
        if (forgetful) {
            EXPECT_NE(told.find("failed at "), std::string::npos) << told;
        }
        EXPECT_EQ(told.find("minigame_chessboard: ") != std::string::npos, forgetful) << told;
        StopSaveCheck();
        EnableSaveCheck("chessboard.replay");
        ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    }
    RegisterMinigames();
}

// The chessboard's Skip pressed and let go a moment later, each saving it in the fade that
// takes its parts in: the load ends the fade, with the parts still loose faded out and
// their places on the board in, a change the list allows; nothing else differs.
TEST_F(SaveCheckDemoTest, TheChessboardSavedInItsSkipsFadeComesBackWithItsPartsIn)
{
    CMinigame* chessboard = OpenPuzzle("chessboard_closeup");
    ASSERT_TRUE(chessboard);
    // No difficulty chosen: the expert's skip time.
    Run(60000 + 500);
    ASSERT_TRUE(chessboard->IsSkipReady());
    const kt::core::CRectF button = chessboard->GetSkipPanel().GetButtonRect();
    const kt::core::CPoint skip(static_cast<int>(button.X + button.Width / 2),
                                static_cast<int>(button.Y + button.Height / 2));
    ::testing::internal::CaptureStderr();
    m_Window->OnMouseMove(skip, 0, false);
    m_Window->OnMouseDown(skip, 0, 0, false);
    Run(96); // a third of the fade
    m_Window->OnMouseUp(skip, 0, 0, false);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(chessboard->IsSkipped());
    EXPECT_FALSE(HasSaveCheckFailed()) << told;
    EXPECT_NE(told.find("met a known fault at "), std::string::npos) << told;
    EXPECT_NE(told.find("minigame_chessboard: object chessboard_closeup/out/"), std::string::npos) << told;
}

// The loaded range, seen in its close-up's frame as the player sees it, puts the scope
// under the pointer exactly where it stood. The notepad opened over the range takes the
// pointer's moves and the scope hides; a save holds no notepad, so the loaded range shows
// the scope under the pointer: told with the notepad, a change the list allows.
TEST_F(SaveCheckDemoTest, TheLoadedScopeStandsWhereItStoodOrIsToldWithTheNotepad)
{
    for (const bool notepad : {false, true}) {
        SCOPED_TRACE(notepad ? "the notepad open" : "the notepad shut");
        NewWindow();
        ASSERT_TRUE(OpenPuzzle("shooting_range_closeup"));
        const kt::core::CRect& button = m_Window->GetHud().GetNotepadButton().GetRect();
        const kt::core::CPoint aim(400, 300);
        kt::gui::CCursorManager::Instance().SetMousePosition(aim);
        m_Window->OnMouseMove(aim, 0, false);
        ::testing::internal::CaptureStderr();
        if (notepad) {
            // Its press and release are checked too, the pointer still over the area.
            Click(button.X + button.Width / 2, button.Y + button.Height / 2);
            m_Window->OnMouseMove(aim, 0, false);
        }
        Run(16);
        CheckSave(*m_Window, "press", aim);
        const std::string told = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(m_Window->GetHud().GetMode(), notepad ? CHud::ModeNotepad : CHud::ModeMinigame);
        EXPECT_FALSE(HasSaveCheckFailed()) << told;
        EXPECT_EQ(told.find("with the notepad open: minigame_shooting_range: object shooting_range_closeup/scope_red: "
                            "hidden before, shown after the save") != std::string::npos,
                  notepad)
            << told;
        StopSaveCheck();
        EnableSaveCheck("range.replay");
        ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    }
    kt::gui::CCursorManager::Instance().SetMousePosition({});
}

// The list the replay runs use allows only what a search's and a street organ's load
// settle on purpose, object by object and each in its own direction; any other
// difference still fails.
TEST_F(SaveCheckTest, TheKnownFaultsAllowOnlyWhatTheLoadsSettle)
{
    ExpectSaveCheckFaults(std::string(kt::test::DemoDir()) + "/../tests/support/save_check_known.txt");
    ASSERT_FALSE(HasSaveCheckFailed());
    const std::string organ = "minigame_street_organ: object street_organ_closeup/";
    struct SCase {
        std::string fault;
        bool known;
    };
    const SCase cases[] = {
        {organ + "torch_area: hidden before, shown after the save", true},
        // Without a loaded game to look at, a line that asks for an object shown after the
        // save does not hold.
        {organ + "point_1_area: shown before, hidden after the save", false},
        {organ + "point_4_area: shown before, hidden after the save", false},
        {organ + "point_2: shown before, hidden after the save", true},
        {organ + "flare_night: hidden before, shown after the save", true},
        {organ + "sword_cursor: held on the pointer before the save, hidden after it", true},
        {organ + "prince_at_bridge_day: hidden before, shown after the save", true},
        {organ + "bear_day: opacity 0.84, after the save 1.00", true},
        // An area closed while its step is still ahead leaves the organ unfinishable.
        {organ + "bear_area: shown before, hidden after the save", false},
        {organ + "torch_area: shown before, hidden after the save", false},
        {organ + "board_area_2: shown before, hidden after the save", false},
        {organ + "area_sword: shown before, hidden after the save", false},
        {organ + "point_4_area: hidden before, shown after the save", false},
        {organ + "bridge_area: shown before, hidden after the save", false},
        {organ + "cannon_area: shown before, hidden after the save", false},
        // A marker shown, or a prop or the prince moved, lost or faded, is no part of the
        // settle.
        {organ + "point_2: hidden before, shown after the save", false},
        {organ + "point_1: at (300.0, 200.0), after the save at (310.0, 200.0)", false},
        {organ + "gate_day: shown before, hidden after the save", false},
        {organ + "owl_night: hidden before, shown after the save", false},
        {organ + "bear_day: shown before, hidden after the save", false},
        {organ + "bear_day: opacity 1.00, after the save 0.50", false},
        {organ + "prince_at_bridge_day: shown before, hidden after the save", false},
        {organ + "day: another picture after the save", false},
        {organ + "torch: at (100.0, 50.0), after the save at (112.0, 50.0)", false},
        {"with minigame_street_organ open: the pointer holds an item after the save", false},
        {"with minigame_street_organ open: the level block: the scripts' states differ at byte 40", false},
        // The search's item in flight lands found, and the last one hands over the reward.
        {"with hog open: hog: item shelf/hog2_cup: flying with all its parts before, found after the save", true},
        {"with hog open: hog: item shelf/hog2_cup: found before, open with all its parts after the save", false},
        {"with hog open: hog: item shelf/hog2_cup: flying with 1 of 2 parts before, found after the save", false},
        {"with hog open: the HUD block's inventory differs at its byte 0 (shelf/medal after the save, not before)",
         true},
        {"with hog open: the HUD block's inventory differs at its byte 0 (shelf/medal before the save, not after)",
         false},
        {"the HUD block's inventory differs at its byte 0 (shelf/medal after the save, not before)", false},
        // The town hall clock, starting again, closes the marks of its doors on the wall.
        {"with minigame_town_hall open: the level block: object workshop_c/clock_open/1: shown before, hidden after "
         "the save",
         true},
        {"the level block: object workshop_c/clock_open/1: hidden before, shown after the save", false},
        {"the level block: object workshop_c/town_hall_done: shown before, hidden after the save", false},
        // The forcers, starting again, give back the spanner used on them.
        {"with minigame_forces open: the HUD block's inventory differs at its byte 0 (workshop_a/spanner after the "
         "save, not before)",
         true},
        {"with minigame_forces open: the HUD block's inventory differs at its byte 0 (workshop_a/spanner before the "
         "save, not after)",
         false},
        {"the HUD block's notepad differs at its byte 194 (n1 before the save, not after)", false},
        // The loaded range puts its scope under the pointer, where it stood.
        {"minigame_shooting_range: object shooting_range_closeup/scope_red: at (512.0, 384.0), after the save at "
         "(500.0, 300.0)",
         false},
        // The scope, hidden only while the notepad, which no save holds, took the moves.
        {"with the notepad open: minigame_shooting_range: object shooting_range_closeup/scope_red: hidden before, "
         "shown after the save",
         true},
        {"minigame_shooting_range: object shooting_range_closeup/scope_red: hidden before, shown after the save",
         false},
        {"with the notepad open: minigame_shooting_range: object shooting_range_closeup/dog_area: hidden before, "
         "shown after the save",
         false},
        // The chessboard saved during its Skip's fade comes back with every part in; a
        // part out again, a board faded or a shadow cast is no part of it.
        {"minigame_chessboard: object chessboard_closeup/in/3: hidden before, shown after the save", true},
        {"minigame_chessboard: object chessboard_closeup/in/12: hidden before, shown after the save", true},
        {"minigame_chessboard: object chessboard_closeup/in/shadow_3: hidden before, shown after the save", false},
        {"minigame_chessboard: object chessboard_closeup/in/3: opacity 0.40, after the save 1.00", true},
        {"minigame_chessboard: object chessboard_closeup/in/3: shown before, hidden after the save", false},
        {"minigame_chessboard: object chessboard_closeup/in/3: opacity 1.00, after the save 0.40", false},
        {"minigame_chessboard: object chessboard_closeup/out/3: hidden before, shown after the save", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsKnownSaveCheckFault(c.fault), c.known) << c.fault;
}

} // namespace
} // namespace game
