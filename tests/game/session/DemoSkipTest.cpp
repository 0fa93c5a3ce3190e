#include "tests/game/session/DemoWindowFixture.h"
#include "tests/game/SceneLooks.h"
#include "tests/game/session/FinishedPuzzles.h"

#include "game/hud/HintButton.h"
#include "game/hud/Hud.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/BeltsMinigame.h"
#include "game/minigames/puzzles/KeysMinigame.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "game/minigames/puzzles/TavernBoxMinigame.h"
#include "game/play/SceneStack.h"
#include "game/profiles/ProfileManager.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// A demo puzzle, its workshop, the mark its door shows once it is solved and an object
// its Skip puts in place.
struct SSkippedPuzzle {
    const char* Closeup;
    const char* Workshop;
    const char* DoneMark;
    const char* SolvedPicture;
};

const SSkippedPuzzle kPuzzles[] = {
    {"hookahs_closeup", "workshop_b", "workshop_b/hookahs_done", "hookahs_closeup/hookah_1/part_1"},
    {"cash_closeup", "workshop_a", "workshop_a/cash_done", nullptr},
    {"keys_closeup", "workshop_b", "workshop_b/keys_done", nullptr},
    {"tavern_box_closeup", "workshop_c", "workshop_c/tavern_box_done", nullptr},
};

// What closes the close-up in the pause between the Skip and the puzzle's end.
enum class EClosing { Nothing, Hint, CloseButton, OutsideFrame, MenuAndPlay, QuitAndContinue };

const EClosing kClosings[] = {EClosing::Hint, EClosing::CloseButton, EClosing::OutsideFrame, EClosing::MenuAndPlay,
                              EClosing::QuitAndContinue};

const char* Name(EClosing closing)
{
    switch (closing) {
    case EClosing::Nothing: return "nothing (its pause runs out)";
    case EClosing::Hint: return "the hint";
    case EClosing::CloseButton: return "the close-up's close button";
    case EClosing::OutsideFrame: return "a click outside the close-up's frame";
    case EClosing::MenuAndPlay: return "Menu, then Play";
    case EClosing::QuitAndContinue: return "a quit, then Continue";
    }
    return "";
}

kt::core::CPoint Middle(const kt::core::CRect& rect)
{
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

// The first level of a Normal player, each puzzle opened over its workshop as its door
// opens it, skipped, and its close-up closed at once in the pause the Skip starts.
class DemoSkipTest : public test::DemoLevelOneFixture {
protected:
    static constexpr int kStep = 100;

    DemoSkipTest() : DemoLevelOneFixture("kt_demo_skip") {}
    // A press and its release, with no time after them.
    void Press(const kt::core::CPoint& point)
    {
        m_Window->OnMouseMove(point, 0, false);
        m_Window->OnMouseDown(point, 0, 0, false);
        m_Window->OnMouseUp(point, 0, 0, false);
    }
    CMinigame* Open(const SSkippedPuzzle& row) { return OpenPuzzle(row.Workshop, row.Closeup); }
    CMinigame* OpenAndCharge(const SSkippedPuzzle& row)
    {
        CMinigame* puzzle = Open(row);
        for (int charged = 0; puzzle && !puzzle->IsSkipReady() && charged <= 70000; charged += kStep)
            Run(kStep, kStep);
        EXPECT_TRUE(puzzle && puzzle->IsSkipReady());
        return puzzle;
    }
    // Its Skip pressed, and a few frames of the pause it starts; whether the puzzle is
    // still in that pause.
    bool PressSkip(CMinigame& puzzle)
    {
        const uint64_t guid = puzzle.GetBlockGuid();
        const kt::core::CRectF skip = puzzle.GetSkipPanel().GetButtonRect();
        Press({static_cast<int>(skip.X + skip.Width / 2), static_cast<int>(skip.Y + skip.Height / 2)});
        EXPECT_TRUE(puzzle.IsSkipped());
        Run(48);
        const CMinigameHost& host = m_Window->GetMinigameHost();
        for (size_t i = 0; i < host.GetCreatedCount(); ++i)
            if (host.GetCreated(i)->GetBlockGuid() == guid)
                return !host.GetCreated(i)->IsCompleted();
        return false;
    }
    // The game saved as it is now (as Menu or a quit saves it), and continued in a game
    // window of its own.
    void Continue(bool menu)
    {
        if (menu)
            m_Window->ReturnToMainMenu();
        else
            m_Window->WriteSaveFile();
        NewWindow();
        m_Window->StartGame(false);
        ASSERT_NE(m_Window->GetLevel(), nullptr);
    }
    // The hint pressed on a puzzle that is ending: it shows nothing, keeps its charge and
    // leaves the close-up open for the pause to end.
    void PressHintInThePause()
    {
        const CHintButton& hint = m_Window->GetHud().GetHintButton();
        ASSERT_EQ(hint.GetState(), CHintButton::StateReady);
        const std::string closeup = Top();
        Press(Middle(hint.GetHitRect()));
        EXPECT_EQ(hint.GetState(), CHintButton::StateReady) << "the press was spent";
        EXPECT_EQ(hint.GetTargetGlowObject(), nullptr) << hint.GetTargetGlowObject()->GetPath().GetText() << " glows";
        EXPECT_EQ(hint.GetInventoryGlowObject(), nullptr);
        EXPECT_EQ(Top(), closeup);
    }
    void Close(EClosing closing)
    {
        CSceneStack& stack = m_Window->GetSceneStack();
        switch (closing) {
        case EClosing::Nothing:
            break;
        case EClosing::Hint:
            ASSERT_NO_FATAL_FAILURE(PressHintInThePause());
            break;
        case EClosing::CloseButton:
            ASSERT_TRUE(stack.HasMiniscene());
            Press(Middle(stack.GetTopMiniscene().GetCloseRect()));
            break;
        case EClosing::OutsideFrame:
            // The demo's close-ups cover the screen, and one a puzzle holds refuses such a
            // click: the nearest a player comes is the screen's edge.
            ASSERT_TRUE(stack.HasMiniscene());
            Press({std::max(stack.GetTopMiniscene().GetFrameRect().X - 1, 0), 300});
            break;
        case EClosing::MenuAndPlay:
        case EClosing::QuitAndContinue:
            Continue(closing == EClosing::MenuAndPlay);
            break;
        }
    }
    // Whether the block of the guid is done in the game shown now.
    bool IsBlockDone(uint64_t guid)
    {
        const qe::scripts::CBlockBase* block = m_Window->GetLevel()->GetScripts()->FindBlock(guid);
        EXPECT_NE(block, nullptr);
        return block && (block->GetStateByte() & qe::scripts::CMinigameBlock::StateDone);
    }
    // Solved: its mark on the workshop's wall, no mini-game left on its close-up, and the
    // picture its Skip ends with.
    void ExpectSolved(const SSkippedPuzzle& row)
    {
        qe::CLevel* level = m_Window->GetLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(IsShown(level->FindObjectByPath(row.DoneMark))) << row.DoneMark << " is hidden";
        const CMinigameHost& host = m_Window->GetMinigameHost();
        for (size_t i = 0; i < host.GetCreatedCount(); ++i)
            EXPECT_NE(host.GetCreated(i)->GetScene(), level->FindScene(row.Closeup)) << "its puzzle is still open";
        if (row.SolvedPicture) {
            EXPECT_TRUE(IsShown(level->FindObjectByPath(row.SolvedPicture))) << row.SolvedPicture << " is hidden";
        }
    }
};

// A Skip once pressed always ends in a solved puzzle, whatever closes its close-up in the
// pause before the puzzle ends: its door is marked, also in the game continued after Menu.
TEST_F(DemoSkipTest, ASkippedPuzzleIsSolvedWhateverClosesItsCloseupInThePause)
{
    for (const SSkippedPuzzle& row : kPuzzles) {
        for (const EClosing closing : kClosings) {
            SCOPED_TRACE(std::string(row.Closeup) + " closed by " + Name(closing));
            NewWindow();
            ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            CMinigame* puzzle = OpenAndCharge(row);
            ASSERT_NE(puzzle, nullptr);
            ASSERT_TRUE(PressSkip(*puzzle)) << "no pause after the Skip";
            ASSERT_NO_FATAL_FAILURE(Close(closing));
            // What is left of the pause runs out, however long the puzzle's data makes it.
            const qe::CSceneObject* mark = m_Window->GetLevel()->FindObjectByPath(row.DoneMark);
            for (int waited = 0; waited < 10000 && !IsShown(mark); waited += kStep) {
                Run(kStep);
                mark = m_Window->GetLevel()->FindObjectByPath(row.DoneMark);
            }
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            ExpectSolved(row);
            // And so it stays in the game continued after Menu.
            ASSERT_NO_FATAL_FAILURE(Continue(true));
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            ExpectSolved(row);
        }
    }
}

// The hint pressed again and again in the pause after a Skip, on Normal and on Hard, is
// not spent on the puzzle that is ending: nothing of it glows, the close-up stays open,
// the charge is kept and the puzzle ends solved. After it the hint leads on.
TEST_F(DemoSkipTest, AHintPressedInThePauseAfterASkipKeepsItsCharge)
{
    const SSkippedPuzzle puzzles[] = {
        {"front_door_closeup", "workshop_a", "workshop_a/front_door_done", nullptr},
        {"graveyard_closeup", "workshop_b", "workshop_b/graveyard_done", nullptr},
        kPuzzles[0], // the hookahs
        {"sabers_closeup", "workshop_c", "workshop_c/sabers_done", nullptr},
    };
    for (const int difficulty : {DifficultyNormal, DifficultyHard}) {
        for (const SSkippedPuzzle& row : puzzles) {
            SCOPED_TRACE(std::string(row.Closeup) + (difficulty == DifficultyHard ? " on Hard" : " on Normal"));
            CProfileManager::Instance()->SetDifficulty(difficulty);
            NewWindow();
            ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            const CHintButton* hint = &m_Window->GetHud().GetHintButton();
            ASSERT_EQ(hint->GetRechargeTime(),
                      difficulty == DifficultyHard ? CHintButton::kHardRechargeMs : CHintButton::kRechargeMs);
            CMinigame* puzzle = OpenAndCharge(row);
            ASSERT_NE(puzzle, nullptr);
            const uint64_t guid = puzzle->GetBlockGuid();
            ASSERT_TRUE(PressSkip(*puzzle)) << "no pause after the Skip";
            int presses = 0;
            for (int waited = 0; waited < 5000 && Top() == row.Closeup && !IsBlockDone(guid); waited += kStep) {
                ASSERT_NO_FATAL_FAILURE(PressHintInThePause());
                ++presses;
                Run(kStep);
            }
            EXPECT_GT(presses, 1);
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            EXPECT_TRUE(IsBlockDone(guid));
            ExpectSolved(row);
            EXPECT_EQ(hint->GetState(), CHintButton::StateReady);
            Press(Middle(hint->GetHitRect()));
            ASSERT_NE(hint->GetTargetGlowObject(), nullptr) << "the hint shows nothing after the puzzle";
            EXPECT_NE(hint->GetTargetGlowObject()->GetScene(), m_Window->GetLevel()->FindScene(row.Closeup));
        }
    }
}

// A demo puzzle solved by hand: the presses that solve it (each followed by the time its
// move takes), and what shows that its last move is over and only its pause after the
// solve is left.
struct SHandSolvedPuzzle {
    SSkippedPuzzle Puzzle;
    std::vector<std::pair<kt::core::CPoint, int>> Presses;
    std::function<bool(const CMinigame&)> InPauseAfterSolve;
};

// The same whatever closes the close-up in the pause after the player's own solve: what
// the player did is kept, its block done and its door marked, also after Menu or a quit
// and Continue.
TEST_F(DemoSkipTest, APuzzleSolvedByHandIsSolvedWhateverClosesItsCloseupInItsPauseAfterTheSolve)
{
    const SHandSolvedPuzzle puzzles[] = {
        {{"belts_closeup", "workshop_a", "workshop_a/belts_done", nullptr},
         {{{276, 200}, 500}, {{276, 440}, 48}},
         [](const CMinigame& puzzle) { return dynamic_cast<const CBeltsMinigame&>(puzzle).IsSolved(); }},
        {{"keys_closeup", "workshop_b", "workshop_b/keys_done", nullptr},
         {{{512, 580}, 2500}, {{685, 480}, 0}},
         [](const CMinigame& puzzle) {
             return dynamic_cast<const CKeysMinigame&>(puzzle).GetState() == CKeysMinigame::StateClip;
         }},
        {{"tavern_box_closeup", "workshop_c", "workshop_c/tavern_box_done", nullptr},
         {{{212, 384}, 500},
          {{332, 384}, 500},
          {{452, 384}, 500},
          {{212, 384}, 500},
          {{572, 384}, 500},
          {{812, 384}, 0}},
         [](const CMinigame& puzzle) {
             return dynamic_cast<const CTavernBoxMinigame&>(puzzle).GetPhase() == CTavernBoxMinigame::PhaseCompleting;
         }},
    };
    for (const SHandSolvedPuzzle& row : puzzles) {
        for (const EClosing closing : {EClosing::CloseButton, EClosing::MenuAndPlay, EClosing::QuitAndContinue}) {
            SCOPED_TRACE(std::string(row.Puzzle.Closeup) + " closed by " + Name(closing));
            NewWindow();
            ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            CMinigame* puzzle = Open(row.Puzzle);
            ASSERT_NE(puzzle, nullptr);
            const uint64_t guid = puzzle->GetBlockGuid();
            for (const auto& [point, wait] : row.Presses) {
                Press(point);
                Run(wait);
            }
            // The last move's own time, on the game clock the test drives.
            for (int waited = 0; waited < 5000 && !puzzle->IsCompleted() && !row.InPauseAfterSolve(*puzzle);
                 waited += 16)
                Run(16);
            ASSERT_TRUE(row.InPauseAfterSolve(*puzzle)) << "not solved, or no pause after the solve";
            ASSERT_FALSE(puzzle->IsCompleted());
            ASSERT_EQ(Top(), row.Puzzle.Closeup);
            // The exploration's check of finished puzzles takes it in as solved.
            test::CFinishedPuzzles finished;
            finished.Note(*m_Window);
            EXPECT_EQ(finished.Names(), puzzle->GetMinigameName());
            ASSERT_NO_FATAL_FAILURE(Close(closing));
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            EXPECT_TRUE(IsBlockDone(guid));
            ExpectSolved(row.Puzzle);
            if (closing == EClosing::CloseButton) {
                EXPECT_EQ(finished.Incomplete(), "");
            }
            // And so it stays in the game continued after Menu.
            ASSERT_NO_FATAL_FAILURE(Continue(true));
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            EXPECT_TRUE(IsBlockDone(guid));
            ExpectSolved(row.Puzzle);
        }
    }
}

// Every demo puzzle whose Skip leaves nothing to the player ends what its Skip began when
// its close-up closes in the pause, or when the game saved in the pause is continued:
// its block is done, and its close-up shows the picture the pause ends on when nothing
// cuts it short.
TEST_F(DemoSkipTest, EveryPuzzleEndsItsSkipWhenClosedOrSavedInThePause)
{
    const std::pair<const char*, const char*> puzzles[] = {
        {"cash_closeup", "workshop_a"},        {"chessboard_closeup", "workshop_a"},
        {"control_closeup", "workshop_a"},     {"circus_closeup", "workshop_a"},
        {"belts_closeup", "workshop_a"},       {"evidence_closeup", "workshop_a"},
        {"front_door_closeup", "workshop_a"},  {"books_closeup", "workshop_a"},
        {"fountain_closeup", "workshop_b"},    {"gears_closeup", "workshop_b"},
        {"graveyard_closeup", "workshop_b"},   {"wagon_closeup", "workshop_b"},
        {"hookahs_closeup", "workshop_b"},     {"keys_closeup", "workshop_b"},
        {"makeup_closeup", "workshop_b"},      {"mosaic_closeup", "workshop_b"},
        {"tavern_box_closeup", "workshop_c"},  {"sabers_closeup", "workshop_c"},
        {"prism_closeup", "workshop_c"},       {"town_hall_closeup", "workshop_c"},
        {"switchboard_closeup", "workshop_c"}, {"shooting_range_closeup", "workshop_c"},
        {"skeleton_closeup", "workshop_c"},    {"street_organ_closeup", "workshop_c"},
    };
    kt::graphics::test::CLogCapture log;
    for (const auto& [closeup, workshop] : puzzles) {
        std::vector<std::string> solvedPicture;
        for (const EClosing closing : {EClosing::Nothing, EClosing::CloseButton, EClosing::QuitAndContinue}) {
            SCOPED_TRACE(std::string(closeup) + " closed by " + Name(closing));
            NewWindow();
            ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            CMinigame* puzzle = OpenAndCharge({closeup, workshop, nullptr, nullptr});
            ASSERT_NE(puzzle, nullptr);
            const uint64_t guid = puzzle->GetBlockGuid();
            // A puzzle that ends at once leaves no pause to close it in.
            if (PressSkip(*puzzle)) {
                ASSERT_NO_FATAL_FAILURE(Close(closing));
            }
            for (int waited = 0; waited < 30000 && !IsBlockDone(guid); waited += kStep)
                Run(kStep);
            ASSERT_NO_FATAL_FAILURE(RunUntilIdle());
            EXPECT_TRUE(IsBlockDone(guid));
            EXPECT_NE(Top(), closeup);
            const std::vector<std::string> picture = test::SceneLooks(*m_Window->GetLevel()->FindScene(closeup));
            if (closing == EClosing::Nothing)
                solvedPicture = picture;
            else
                EXPECT_EQ(picture, solvedPicture) << "not the picture its pause ends on";
        }
    }
    // Each ended by its own frames, and its block's run as a solve runs it.
    EXPECT_FALSE(log.Contains("did not end within"));
    EXPECT_FALSE(log.Contains("busy counter would fall below 0"));
}

} // namespace
} // namespace game
