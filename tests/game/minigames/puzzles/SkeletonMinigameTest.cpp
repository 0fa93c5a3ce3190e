#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"
#include "tests/game/ShownBoxes.h"

#include "game/hud/CursorItem.h"
#include "game/minigames/puzzles/SkeletonMinigame.h"

namespace game::test {
namespace {

// The working area (50, 50) to (950, 650); stone k centred on (80 k, 600) with its
// 40 x 40 outline, its place centred on (80 k, 200).
int StoneX(int k)
{
    return 80 * k;
}
constexpr int kStoneY = 600;
constexpr int kPlaceY = 200;

std::string SkeletonObjects()
{
    std::string objects = Polygon("active_area", 50, 50, 900, 600);
    std::string finished;
    for (int k = 1; k <= 9; ++k) {
        const std::string n = std::to_string(k);
        objects += "<group id=\"part_" + n + "\" guid=\"gpart_" + n + "\">" +
                   SolidPicture("original", StoneX(k), kStoneY, 40, 40, "s" + n) +
                   Polygon("original_area", StoneX(k) - 20, kStoneY - 20, 40, 40) +
                   Polygon("complete_area", StoneX(k) - 20, kPlaceY - 20, 40, 40) + "</group>";
        finished += Picture(n);
    }
    return objects + Group("complete", finished);
}

class SkeletonTest : public PuzzleFixture<CSkeletonMinigame> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        UseDemoData();
    }
    CSkeletonMinigame& Skeleton(const std::string& fading = "200")
    {
        CSkeletonMinigame& skeleton = Open("minigame_skeleton", SkeletonObjects(),
                                           Argument("fading_time", fading) + Argument("skip_waiting_time", "300"));
        LoadSolidPictures();
        return skeleton;
    }
    // Down on the point, up on the other; true when the press was taken.
    bool Drag(int x, int y, int toX, int toY)
    {
        const bool taken = Click(x, y);
        Move(toX, toY);
        m_Play->Host.OnMouseUp({toX, toY});
        return taken;
    }
    kt::core::CVector2 Stone(int k) { return Object("part_" + std::to_string(k) + "/original")->GetPosition(); }
};

TEST_F(SkeletonTest, NineStonesDraggedHomeCompleteOnce)
{
    CSkeletonMinigame& skeleton = Skeleton();
    EXPECT_EQ(skeleton.GetHintTarget(nullptr), Object("active_area"));
    EXPECT_TRUE(Hidden("complete/1"));
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Move(StoneX(k), kStoneY));
        EXPECT_TRUE(Click(StoneX(k), kStoneY));
        EXPECT_TRUE(m_Play->GetCursorItem().IsHolding());
        EXPECT_TRUE(Hidden("part_" + std::to_string(k) + "/original"));
        Move(StoneX(k) + 5, kPlaceY + 5);
        m_Play->Host.OnMouseUp({StoneX(k) + 5, kPlaceY + 5});
        EXPECT_FALSE(m_Play->GetCursorItem().IsHolding());
        EXPECT_FALSE(Hidden("part_" + std::to_string(k) + "/original"));
        EXPECT_TRUE(skeleton.GetPart(k - 1).Placed);
        EXPECT_FALSE(Hidden("complete/" + std::to_string(k)));
        Frame(6); // 96 of 200 ms
        EXPECT_NEAR(Object("complete/" + std::to_string(k))->GetOpacity(), 0.48f, 1e-5);
        EXPECT_FALSE(Drag(StoneX(k) + 5, kPlaceY + 5, StoneX(k), kStoneY)); // placed: stays
        EXPECT_FALSE(Move(StoneX(k) + 5, kPlaceY + 5));
    }
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(9, "stone_pazzle"));
    Frame(6);
    EXPECT_EQ(CompleteCalls(), 0); // the last cross-fade still runs
    Frame();
    EXPECT_EQ(CompleteCalls(), 1);
    EXPECT_FLOAT_EQ(Object("part_9/original")->GetOpacity(), 0.0f);
    ExpectSolvedOnce();
}

// The stones' picture cut short: drawn as nothing, each stone is still taken by a click
// on its place and dragged home, and the puzzle is solved; the file is told once.
TEST_F(SkeletonTest, StonesWhosePictureCannotBeReadAreStillDraggedHome)
{
    CShownBoxes boxes;
    CSkeletonMinigame& skeleton = Open("minigame_skeleton", SkeletonObjects(),
                                       Argument("fading_time", "200") + Argument("skip_waiting_time", "300"));
    LoadCutPicture("demo_desk_bg");
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Drag(StoneX(k) - 18, kStoneY - 18, StoneX(k), kPlaceY));
        EXPECT_TRUE(skeleton.GetPart(k - 1).Placed);
    }
    Frame(14);
    EXPECT_EQ(CompleteCalls(), 1);
    EXPECT_EQ(boxes.Naming("desk_bg.png"),
              std::vector<std::string>{"Error: A picture cannot be shown: textures/quest/desk_bg.png is cut short."});
}

TEST_F(SkeletonTest, ThirtyPixelsOnBothAxesPlaceAStone)
{
    struct SCase {
        int Dx, Dy;
        bool Placed;
    };
    const SCase cases[] = {{30, 30, true}, {-30, -30, true}, {31, 0, false}, {0, -31, false}, {-31, 31, false}};
    CSkeletonMinigame& skeleton = Skeleton();
    int k = 0;
    for (const SCase& c : cases) {
        ++k;
        SCOPED_TRACE(k);
        EXPECT_TRUE(Drag(StoneX(k), kStoneY, StoneX(k) + c.Dx, kPlaceY + c.Dy));
        EXPECT_EQ(skeleton.GetPart(k - 1).Placed, c.Placed);
        // Placed or not, it lies where it was dropped.
        EXPECT_FLOAT_EQ(Stone(k).X, static_cast<float>(StoneX(k) + c.Dx));
        EXPECT_FLOAT_EQ(Stone(k).Y, static_cast<float>(kPlaceY + c.Dy));
        EXPECT_FLOAT_EQ(skeleton.GetPart(k - 1).StoneAreaOffset.Y, static_cast<float>(kPlaceY + c.Dy - kStoneY));
    }
}

TEST_F(SkeletonTest, AStoneOverTheEdgeOrNotMovedStaysWhereItWas)
{
    CSkeletonMinigame& skeleton = Skeleton();
    // Stone 1 near its place but with its left edge at x 40, outside the working area.
    EXPECT_TRUE(Drag(StoneX(1), kStoneY, 60, kPlaceY));
    EXPECT_FLOAT_EQ(Stone(1).X, static_cast<float>(StoneX(1)));
    EXPECT_FLOAT_EQ(Stone(1).Y, static_cast<float>(kStoneY));
    EXPECT_FALSE(skeleton.GetPart(0).Placed);
    // Picked up and put down on the same point: nothing moves.
    EXPECT_TRUE(Drag(StoneX(2), kStoneY + 3, StoneX(2), kStoneY + 3));
    EXPECT_FLOAT_EQ(Stone(2).Y, static_cast<float>(kStoneY));
    EXPECT_FALSE(skeleton.IsDragging());
    EXPECT_FALSE(Hidden("part_2/original"));
    EXPECT_TRUE(m_Play->Sounds.empty());
}

TEST_F(SkeletonTest, SkipFadesTheRestInThenWaits)
{
    CSkeletonMinigame& skeleton = Skeleton();
    Drag(StoneX(1), kStoneY, StoneX(1), kPlaceY);
    EXPECT_TRUE(Click(StoneX(2), kStoneY)); // skipped with a stone on the pointer
    skeleton.Skip();
    EXPECT_FALSE(m_Play->GetCursorItem().IsHolding());
    EXPECT_FALSE(Hidden("part_2/original"));
    EXPECT_FALSE(Hidden("complete/9"));
    EXPECT_FALSE(Click(StoneX(3), kStoneY)); // input ignored
    Frame(7);                                // skip timer 96 when faded: 0.48
    EXPECT_NEAR(Object("complete/9")->GetOpacity(), 0.48f, 1e-5);
    Frame(6);
    EXPECT_EQ(skeleton.GetPhase(), CSkeletonMinigame::PhaseSkipWait);
    Frame(18); // 288 of 300 ms
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    EXPECT_EQ(CompleteCalls(), 1);
    ExpectSolvedOnce();
}

TEST_F(SkeletonTest, NoFadingTimeCrossFadesInOneFrame)
{
    CSkeletonMinigame& skeleton = Skeleton("0");
    Drag(StoneX(4), kStoneY, StoneX(4), kPlaceY);
    Frame();
    EXPECT_FLOAT_EQ(Object("complete/4")->GetOpacity(), 1.0f);
    EXPECT_FALSE(skeleton.GetPart(3).FadeTimer.has_value());
}

TEST_F(SkeletonTest, SkipWithAStoneCarriedLetsGoAndTakesNoInput)
{
    Open("minigame_skeleton", SkeletonObjects(),
         Argument("fading_time", "200") + Argument("skip_waiting_time", "300") + Argument("skip_casual_time", "1000"));
    LoadSolidPictures();
    ChargeSkip(1000);
    Drag(StoneX(1), kStoneY, StoneX(1), kPlaceY);
    Frame(3);
    EXPECT_TRUE(Click(StoneX(2), kStoneY));
    Move(StoneX(2) + 30, kStoneY - 40);
    ExpectSkipTakesNoInput();
    EXPECT_FALSE(m_Play->GetCursorItem().IsHolding());
}

// Every stone is a child "original" of a group of its own: a game saved with one on the
// pointer loads with that one back in its place, and it can be carried home.
TEST_F(SkeletonTest, AGameSavedWithAStoneCarriedLoadsWithTheStoneBack)
{
    Skeleton();
    ASSERT_TRUE(Click(StoneX(3), kStoneY));
    ASSERT_TRUE(Hidden("part_3/original"));

    Reload();
    EXPECT_TRUE(m_Play->GetCursorItem().IsEmpty());
    for (int k = 1; k <= 9; ++k)
        EXPECT_FALSE(Hidden("part_" + std::to_string(k) + "/original")) << k;
    EXPECT_TRUE(Drag(StoneX(3), kStoneY, StoneX(3), kPlaceY));
    EXPECT_TRUE(m_Puzzle->GetPart(2).Placed);
}

} // namespace
} // namespace game::test
