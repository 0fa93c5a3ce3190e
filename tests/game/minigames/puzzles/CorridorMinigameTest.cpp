/*
 * Tests a puzzle of three click-driven selectors, left and right with four positions each and a
 * bust with two, solved when all three stand on their targets. Each test builds a scene from
 * generated objects, sends clicks and pointer moves at fixed coordinates, then reads back which
 * pictures are hidden, the sounds played, the hint's target and the completion calls. The last
 * test leaves objects out and expects the puzzle not to be created.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include "game/minigames/puzzles/CorridorMinigame.h"

namespace game::test {
namespace {

// Left area at (100, 100), right at (300, 100), bust areas at (500, 100) and (540, 100)
// overlapping in x 540-560; every area 60 x 60.
std::string CorridorObjects()
{
    std::string objects;
    // Every position of a side selector is a pair, such as left_females_1 and
    // left_females_1shadow, so this makes 16 pictures. The busts have no shadow.
    for (const char* side : {"left_females_", "right_females_"}) {
        for (int k = 1; k <= 4; ++k)
            objects += Picture(side + std::to_string(k)) + Picture(side + std::to_string(k) + "shadow");
    }
    objects += Polygon("left_females_area", 100, 100, 60, 60) + Polygon("right_females_area", 300, 100, 60, 60);
    objects += Picture("bust_1") + Picture("bust_2") + Polygon("bust_1_area", 500, 100, 60, 60) +
               Polygon("bust_2_area", 540, 100, 60, 60);
    return objects;
}

class CorridorTest : public PuzzleFixture<CCorridorMinigame> {
protected:
    // The default argument names the move sound, so every switch can be counted as one "creak" in
    // the recorded sounds.
    CCorridorMinigame& Corridor(const std::string& arguments = Argument("move_sound", "creak"))
    {
        return Open("minigame_corridor", CorridorObjects(), arguments);
    }
};

TEST_F(CorridorTest, OnlyTheFirstPositionShowsAtStart)
{
    Corridor();
    EXPECT_FALSE(Hidden("left_females_1"));
    EXPECT_FALSE(Hidden("left_females_1shadow"));
    EXPECT_TRUE(Hidden("left_females_2"));
    EXPECT_TRUE(Hidden("right_females_4shadow"));
    EXPECT_FALSE(Hidden("bust_1"));
    EXPECT_TRUE(Hidden("bust_2"));
    // All three selectors are still off their targets here, and the hint picks the bust first.
    EXPECT_EQ(m_Puzzle->GetHintTarget(nullptr), Object("bust_1_area"));
}

TEST_F(CorridorTest, MovesToTheTargetsSolveOnce)
{
    // The targets are left 2, right 4 and bust 2. These eight clicks leave only the left selector
    // off, back at 1 after four clicks.
    struct SMove {
        int X, Y;
        const char* Shown;     // the selector's picture now shown
        const char* HintAfter; // the hint's target after the click
    };
    // Order does not matter: right, bust, left, with a full turn of the left on the way.
    const SMove moves[] = {
        {310, 110, "right_females_2", "bust_1_area"},
        {310, 110, "right_females_3", "bust_1_area"},
        {110, 110, "left_females_2", "bust_1_area"},
        {110, 110, "left_females_3", "bust_1_area"},
        {110, 110, "left_females_4", "bust_1_area"},
        {110, 110, "left_females_1", "bust_1_area"},
        {510, 110, "bust_2", "left_females_area"},
        {310, 110, "right_females_4", "left_females_area"},
    };
    CCorridorMinigame& corridor = Corridor();
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Shown);
        // The click returns false even though it switches the selector, so the result can't be
        // used to tell whether a move happened.
        EXPECT_FALSE(Click(move.X, move.Y)); // never handled
        EXPECT_FALSE(Hidden(move.Shown));
        // Names starting with 'b' are busts; having no shadow, they just get the same picture
        // checked again.
        EXPECT_FALSE(Hidden(std::string(move.Shown) + (move.Shown[0] == 'b' ? "" : "shadow")));
        EXPECT_EQ(corridor.GetHintTarget(nullptr), Object(move.HintAfter));
        EXPECT_EQ(CompleteCalls(), 0);
    }
    EXPECT_TRUE(Hidden("left_females_4"));
    EXPECT_TRUE(Hidden("right_females_3shadow"));
    EXPECT_EQ(m_Play->Sounds.size(), 8u);
    Click(110, 110); // the left selector reaches its target
    EXPECT_TRUE(corridor.IsSolved());
    EXPECT_TRUE(Hidden("left_females_1"));
    EXPECT_FALSE(Hidden("left_females_2shadow"));
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(9, "creak"));
    // Solved: clicks change nothing and every move is taken.
    Click(110, 110);
    // Current counts from zero, so 1 means left_females_2 is still shown.
    EXPECT_EQ(corridor.GetLeft().Current, 1);
    EXPECT_TRUE(Move(900, 700));
    ExpectSolvedOnce();
}

TEST_F(CorridorTest, APointInBothBustAreasSwitchesItTwice)
{
    CCorridorMinigame& corridor = Corridor();
    // x 550 lies in both 500-560 and 540-600, so one click switches the bust to 2 and back to 1,
    // with a sound for each switch.
    Click(550, 110);
    EXPECT_EQ(corridor.GetBust().Current, 0);
    EXPECT_FALSE(Hidden("bust_1"));
    EXPECT_TRUE(Hidden("bust_2"));
    EXPECT_EQ(m_Play->Sounds.size(), 2u);
}

TEST_F(CorridorTest, HandOverTheAreasOnly)
{
    Corridor();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    // The cursor manager is a shared instance, so a known cursor is set first to show that a move
    // outside the areas leaves it alone.
    cursors.SetCursor(kt::gui::CCursorManager::CursorPointer);
    EXPECT_FALSE(Move(900, 700));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorPointer);
    EXPECT_TRUE(Move(320, 120));
    EXPECT_EQ(cursors.GetCursor(), kt::gui::CCursorManager::CursorHand);
}

TEST_F(CorridorTest, MissingObjectsKeepItFromOpening)
{
    // Without the right selector's pictures and the second bust: one line, nothing opens.
    std::string objects = Polygon("left_females_area", 100, 100, 60, 60) + Picture("bust_1") +
                          Polygon("bust_1_area", 500, 100, 60, 60);
    // The capture must exist before the scene is played, or the line logged on opening would be
    // missed.
    kt::graphics::test::CLogCapture log;
    qe::CMinigameFactory::Instance().Register("minigame_corridor", [] { return new CCorridorMinigame(); });
    Play("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
         "<scene id=\"puzzle\" guid=\"sPuzzle\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
         "</level></Structure><scene_content guid=\"sPuzzle\"><objects>" +
         objects + "</objects><scripts>" + ProbeBlock("p", "", "minigame_corridor") + "</scripts></scene_content></quest>");
    EXPECT_EQ(m_Play->Host.GetCreatedCount(), 0u);
    // The left pictures are absent too, and the line names just the first of them.
    EXPECT_TRUE(log.Contains("mini-game block 'p' (minigame_corridor) in scene 'puzzle' is not opened: its scene lacks "
                             "left_females_1 (object)"));
    EXPECT_FALSE(log.Contains("no object"));
}

} // namespace
} // namespace game::test
