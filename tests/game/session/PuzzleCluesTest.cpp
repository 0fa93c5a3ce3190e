// The follower's reading of the clue in the demo's puzzles that have no Skip: it sets
// each by what the close-up draws, in the fewest clicks the clue allows, and a puzzle
// that does not draw what is to be set stops it with a reason instead of clicking on.
#include "tests/game/session/DemoWindowFixture.h"
#include "tests/game/session/HintFollower.h"
#include "tests/game/session/PuzzleClues.h"

#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/NotesMinigame.h"
#include "game/minigames/puzzles/PostboxMinigame.h"
#include "game/profiles/ProfileManager.h"
#include "qe/objects/ClipObject.h"
#include "qe/world/Level.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game {
namespace {

// The first plate or disk no longer draws what it shows.
void HideTheFirstNote(CMinigame& puzzle)
{
    const CNotesMinigame::SSlot& slot = dynamic_cast<CNotesMinigame&>(puzzle).GetSlots().at(0);
    slot.Notes.at(size_t(slot.Current)).Object->AddStateFlags(qe::CSceneObject::StateHidden);
}

void HideTheFirstDigit(CMinigame& puzzle)
{
    const CPostboxMinigame::SDisk& disk = dynamic_cast<CPostboxMinigame&>(puzzle).GetDisks().at(0);
    disk.Digits.at(size_t(disk.Current))->SetOpacity(0.0f);
}

struct SCluePuzzle {
    const char* Closeup;
    const char* Workshop;
    // The mark the workshop shows once the puzzle is solved.
    const char* DoneMark;
    // The clue's clicks from the start: notes 2 1 3 from 1 1 1; the letter's 1 2 3 from 0 0 0.
    int Clicks;
    std::function<void(CMinigame&)> Break;
    const char* DeadEnd;
};

const SCluePuzzle kCluePuzzles[] = {
    {"notes_closeup", "workshop_b", "workshop_b/notes_done", 1 + 0 + 2, HideTheFirstNote, "plate 1"},
    {"postbox_closeup", "workshop_c", "workshop_c/postbox_done", 1 + 2 + 3, HideTheFirstDigit, "disk 1"},
};

class PuzzleCluesTest : public test::DemoWindowFixture, public test::IPlayerHands {
protected:
    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        test::MakeCurrentPlayer(m_Folder.Path());
        CProfileManager::Instance()->SetDifficulty(DifficultyNormal);
        ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
        Run(16);
        for (int i = 0; i < 600 && m_Window->IsScriptBusy(); ++i)
            Run(16);
        m_Window->GetHud().HideTutorial();
    }
    void TearDown() override
    {
        DemoWindowFixture::TearDown();
        CProfileManager::Destroy();
    }
    // The puzzle's close-up open over its workshop, as its door opens it; no click yet.
    CMinigame* Open(const SCluePuzzle& row)
    {
        m_Clicks = 0;
        m_Window->GetSceneStack().ShowScene(m_Window->GetLevel()->FindScene(row.Workshop));
        m_Window->GetSceneStack().ShowScene(m_Window->GetLevel()->FindScene(row.Closeup));
        Run(16);
        return m_Window->GetMinigameHost().GetActiveCount() == 1 ? m_Window->GetMinigameHost().GetActive(0) : nullptr;
    }
    // Steps by the clue until it has nothing more to read; stuck says why it stopped short.
    test::EClueStep PlayOut(std::string& stuck)
    {
        test::EClueStep step = test::EClueStep::Played;
        for (int i = 0; i < 40 && step == test::EClueStep::Played; ++i)
            step = test::PlayByTheClue(*m_Window, *this, stuck);
        return step;
    }

    // IPlayerHands
    void Click(const kt::core::CPoint& point, const std::string&) override
    {
        ++m_Clicks;
        DemoWindowFixture::Click(point.X, point.Y);
    }
    void MoveTo(const kt::core::CPoint& point) override { m_Window->OnMouseMove(point, 0, false); }
    void Wait(int ms) override { Run(ms); }
    bool HasFailed() const override { return false; }

    kt::test::CTempFolder m_Folder{"kt_puzzle_clues"};
    int m_Clicks = 0;
};

TEST_F(PuzzleCluesTest, EachIsSetByItsClueAndItsCloseUpCloses)
{
    for (const SCluePuzzle& row : kCluePuzzles) {
        SCOPED_TRACE(row.Closeup);
        CMinigame* puzzle = Open(row);
        ASSERT_NE(puzzle, nullptr);
        ASSERT_FALSE(puzzle->HasSkipTime());
        std::string stuck;
        EXPECT_EQ(PlayOut(stuck), test::EClueStep::NoClue) << stuck;
        Run(1000);
        EXPECT_EQ(m_Clicks, row.Clicks);
        EXPECT_EQ(Top(), row.Workshop);
        EXPECT_TRUE(m_Window->GetLevel()->FindObjectByPath(row.DoneMark)->IsVisible());
    }
}

TEST_F(PuzzleCluesTest, APuzzleThatDoesNotDrawWhatItShowsStopsTheFollower)
{
    for (const SCluePuzzle& row : kCluePuzzles) {
        SCOPED_TRACE(row.Closeup);
        CMinigame* puzzle = Open(row);
        ASSERT_NE(puzzle, nullptr);
        row.Break(*puzzle);
        std::string stuck;
        EXPECT_EQ(PlayOut(stuck), test::EClueStep::Stuck);
        EXPECT_NE(stuck.find(row.DeadEnd), std::string::npos) << stuck;
        EXPECT_EQ(m_Clicks, 0);
    }
}

} // namespace
} // namespace game
