/*
 * Drives the fountain pipe puzzle through clicks and frames, on a level built from generated
 * markup. FountainObjects lays out the pipe areas, PipeX and PipeY give the click points inside
 * them, and each test opens the puzzle through Fountain before it turns anything. The tests then
 * read back the traced water path, cell types, picture angles, sounds and completion calls.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/FountainMinigame.h"

namespace game::test {
namespace {

using CCell = CFountainMinigame::CCell;

// Pipe k's area is 40 x 40 at (100 + 50 (k - 1) % 10, 100 + 50 (k - 1) / 10).
std::string FountainObjects()
{
    std::string pipes;
    std::string shadows;
    std::string areas;
    // The same number names a pipe's picture, shadow and area, so the tests can reach "pipes/13",
    // "pipes_shadows/13" and "areas/13" for one pipe.
    for (int k = 1; k <= CFountainMinigame::kPipeCount; ++k) {
        const std::string name = std::to_string(k);
        pipes += Picture(name);
        shadows += Picture(name);
        areas += Polygon(name, 100 + 50 * ((k - 1) % 10), 100 + 50 * ((k - 1) / 10), 40, 40);
    }
    return Group("pipes", pipes) + Group("pipes_shadows", shadows) + Group("areas", areas);
}

// The centre of the pipe's area: its corner plus half of 40. Pipe 13 has its corner at (200, 150),
// so it is clicked at (220, 170). Change these together with FountainObjects.
int PipeX(int k) { return 120 + 50 * ((k - 1) % 10); }
int PipeY(int k) { return 120 + 50 * ((k - 1) / 10); }

class FountainTest : public PuzzleFixture<CFountainMinigame> {
protected:
    CFountainMinigame& Fountain()
    {
        return Open("minigame_fountain", FountainObjects(), Argument("skip_casual_time", "1000"));
    }
    bool Turn(int pipe) { return Click(PipeX(pipe), PipeY(pipe)); }
};

TEST_F(FountainTest, FromTheStartTheWaterStopsAtAnEmptyCell)
{
    CFountainMinigame& fountain = Fountain();
    // The trace includes the cell where the water stops: pipe 13 at (6,5) leads it down into
    // (6,6).
    EXPECT_EQ(fountain.TraceWater(), (std::vector<CCell>{{7, 6}, {7, 5}, {6, 5}, {6, 6}}));
    EXPECT_EQ(fountain.GetHintTarget("x"), Object("areas/1"));
}

TEST_F(FountainTest, TheDemoMovesLeadTheWaterToTheCorner)
{
    CFountainMinigame& fountain = Fountain();
    struct SMove {
        int Pipe;
        int Clicks;
    };
    const SMove moves[] = {{13, 3}, {11, 2}, {9, 2}, {8, 1}, {7, 1}, {3, 2}, {2, 1}, {1, 1}};
    int clicks = 0;
    for (const SMove& move : moves) {
        for (int i = 0; i < move.Clicks; ++i) {
            // Checked before each of the 13 clicks, so a completion that comes early fails at the
            // pipe that caused it.
            EXPECT_EQ(CompleteCalls(), 0) << "pipe " << move.Pipe;
            EXPECT_TRUE(Turn(move.Pipe));
            ++clicks;
        }
    }
    EXPECT_EQ(CompleteCalls(), 1); // at the last click
    EXPECT_EQ(fountain.TraceWater().size(), 16u);
    EXPECT_EQ(fountain.TraceWater().back(), CCell(0, 0));
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(static_cast<size_t>(clicks), "click03"));
    EXPECT_FALSE(Turn(5)); // solved: no more turns
    ExpectSolvedOnce();
}

TEST_F(FountainTest, TurnsFollowTheTableAndFourComeBackRound)
{
    CFountainMinigame& fountain = Fountain();
    // Pipe 13 at (6,5) starts as type 4 (right-down), pipe 1 at (0,1) as type 2.
    const std::vector<int> cornerTurns = {5, 6, 3, 4};
    for (int expected : cornerTurns) {
        Turn(13);
        EXPECT_EQ(fountain.GetCellType(6, 5), expected);
    }
    // Four turns add up to 360 * 0.01745161 = 6.28258 and do not wrap to zero. An exact two pi,
    // 6.28319, would miss the tolerance.
    EXPECT_NEAR(Object("pipes/13")->GetAngle(), 6.28258f, 1e-4f);
    EXPECT_NEAR(Object("pipes_shadows/13")->GetAngle(), 6.28258f, 1e-4f);
    for (int expected : {1, 2}) {
        Turn(1);
        EXPECT_EQ(fountain.GetCellType(0, 1), expected);
    }
    EXPECT_FALSE(Click(20, 20)); // no pipe there
}

TEST_F(FountainTest, ANewPuzzleStartsFromTheLayoutNotFromEarlierTurns)
{
    Fountain();
    Turn(13);
    Turn(13);
    EXPECT_EQ(m_Puzzle->GetCellType(6, 5), 6);
    // Drops the first play before the second opens, so the type 6 left by two turns could only
    // survive in data shared between puzzles.
    m_Play.reset();
    CFountainMinigame& again = Fountain();
    EXPECT_EQ(again.GetCellType(6, 5), 4);
    EXPECT_EQ(again.TraceWater().back(), CCell(6, 6));
}

TEST_F(FountainTest, SkipTurnsEveryPieceAndCompletesAfterThePause)
{
    CFountainMinigame& fountain = Fountain();
    Turn(2);
    fountain.Skip();
    EXPECT_NEAR(Object("pipes/2")->GetAngle(), 90 * 0.01745161f, 1e-5f);
    // Pipe 3 was never clicked, so this angle comes from the skip alone.
    EXPECT_NEAR(Object("pipes_shadows/3")->GetAngle(), 270 * 0.01745161f, 1e-5f);
    EXPECT_FALSE(Turn(5));
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    // Set to the pointer first, so that the hand seen below must come from the move.
    cursors.SetCursor(kt::gui::CCursorManager::CursorPointer);
    EXPECT_TRUE(Move(PipeX(5), PipeY(5))); // the hand still shows
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
    Frame(187, 16); // 2992 ms
    EXPECT_EQ(CompleteCalls(), 0);
    // Brings the total to 3008 ms, so the pause has to end within this one frame.
    Frame(1, 16);
    ExpectSolvedOnce();
}

TEST_F(FountainTest, SkipAfterATurnTakesNoInput)
{
    Fountain();
    ChargeSkip(1000);
    Turn(2);
    Frame(2);
    ExpectSkipTakesNoInput();
}

} // namespace
} // namespace game::test
