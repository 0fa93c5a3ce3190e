/*
 * Opens a box of six latches and checks that a click flips the latch and the ones it links to,
 * that the pictures fade to match, and that the box completes once when all are shut.
 * TavernBoxObjects and TavernBoxArguments describe the box, Box opens it, and OpenSet and the
 * opacity helpers read it back. The open state changes at the click itself, while the pictures
 * follow over fading_time in frames of 16 ms. The helpers number latches from 1, the puzzle's
 * getters from 0.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/TavernBoxMinigame.h"

namespace game::test {
namespace {

// Latch n's area at (100 n, 100), 60 x 60.
std::string TavernBoxObjects()
{
    std::string objects;
    std::string areas;
    for (int n = 1; n <= 6; ++n) {
        const std::string number = std::to_string(n);
        objects += Group("open_latch_" + number, Picture("latch") + Picture("glow"));
        objects += Group("close_latch_" + number, Picture("button_up") + Picture("button") + Picture("glow"));
        areas += Polygon(number, 100 * n, 100, 60, 60);
    }
    return objects + Group("areas", areas);
}

// The demo's links: two triangles, 1-2-3 and 4-5-6.
std::string TavernBoxArguments(const std::string& extra = "")
{
    // Each latch lists the other two of its triangle, so a click on any of the three flips the
    // same set. The extra text goes before the times.
    return Argument("1_links", "2 3") + Argument("2_links", "1 3") + Argument("3_links", "1 2") +
           Argument("4_links", "5 6") + Argument("5_links", "4 6") + Argument("6_links", "4 5") + extra +
           Argument("fading_time", "200") + Argument("after_completing_time", "300");
}

class TavernBoxTest : public PuzzleFixture<CTavernBoxMinigame> {
protected:
    CTavernBoxMinigame& Box(const std::string& arguments = TavernBoxArguments())
    {
        return Open("minigame_tavern_box", TavernBoxObjects(), arguments);
    }
    bool ClickLatch(int n) { return Click(100 * n + 10, 110); }
    // Lists the open latches by number in rising order, so "456" means 1, 2 and 3 are shut and an
    // empty string means the box is closed.
    std::string OpenSet()
    {
        std::string open;
        for (int i = 0; i < 6; ++i)
            open += m_Puzzle->GetLatch(i).Open ? std::to_string(i + 1) : "";
        return open;
    }
    float LatchOpacity(int n) { return Object("open_latch_" + std::to_string(n) + "/latch")->GetOpacity(); }
    float ButtonOpacity(int n) { return Object("close_latch_" + std::to_string(n) + "/button")->GetOpacity(); }
};

TEST_F(TavernBoxTest, TwoClicksCloseTheBoxOnceAfterTheWait)
{
    struct SMove {
        int Latch;
        int WaitFrames; // of 16 ms after the click
        const char* OpenAfter;
    };
    // Latch 1 shuts 1, 2 and 3, then latch 4 shuts 4, 5 and 6. 13 frames are 208 ms, just past the
    // 200 ms fade.
    const SMove moves[] = {{1, 13, "456"}, {4, 13, ""}};
    CTavernBoxMinigame& box = Box();
    EXPECT_EQ(OpenSet(), "123456");
    EXPECT_FLOAT_EQ(ButtonOpacity(1), 0.0f);
    EXPECT_FALSE(Hidden("close_latch_1/button"));
    EXPECT_TRUE(Hidden("open_latch_1/glow"));
    EXPECT_EQ(box.GetHintTarget(nullptr), Object("areas/1"));
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Latch);
        EXPECT_TRUE(ClickLatch(move.Latch));
        EXPECT_EQ(OpenSet(), move.OpenAfter);
        // A click on 6 would flip the second triangle if it were taken, and the later OpenSet
        // check would then show it.
        EXPECT_FALSE(ClickLatch(6)); // ignored during the flip
        Frame(6);                    // 96 of 200 ms
        EXPECT_NEAR(LatchOpacity(move.Latch), 1.0f - 96.0f / 200.0f, 1e-4);
        EXPECT_NEAR(ButtonOpacity(move.Latch), 96.0f / 200.0f, 1e-4);
        Frame(move.WaitFrames - 6);
        EXPECT_FLOAT_EQ(LatchOpacity(move.Latch), 0.0f);
        EXPECT_FLOAT_EQ(ButtonOpacity(move.Latch), 1.0f);
    }
    EXPECT_EQ(box.GetPhase(), CTavernBoxMinigame::PhaseCompleting);
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"click03", "click03"}));
    // The wait starts when the last flip has ended; the 19th frame makes 304 ms and completes.
    Frame(18); // 288 of the 300 ms wait
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    EXPECT_EQ(CompleteCalls(), 1);
    EXPECT_FALSE(ClickLatch(1));
    ExpectSolvedOnce();
}

TEST_F(TavernBoxTest, AClickFlipsExactlyItsOwnLinks)
{
    // 1 links 2 and 3; 2 links back to 1 and on to 5, whose own links are not followed.
    const struct {
        // From all open, 1 shuts 1, 2 and 3. Then 2 opens itself and 1 and shuts 5, leaving 1246.
        // Then 5 opens itself and shuts 4 and 6, leaving 125.
        int Latch;
        const char* OpenAfter;
    } clicks[] = {{1, "456"}, {2, "1246"}, {5, "125"}};
    // With no fading time one frame ends a flip, so a single Frame between clicks is enough for
    // the next one to be taken.
    Box(Argument("1_links", "2 3") + Argument("2_links", "1 5") + Argument("5_links", "4 6") +
        Argument("fading_time", "0"));
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.Latch);
        EXPECT_TRUE(ClickLatch(click.Latch));
        EXPECT_EQ(OpenSet(), click.OpenAfter);
        Frame();
    }
}

TEST_F(TavernBoxTest, HoverLightsTheGlowsOfTheLatchesAClickWouldFlip)
{
    Box();
    ClickLatch(1);
    Frame(13);
    // Latch 1 is closed now, 2 and 3 too; 4 still open. Hovering 3 lights 3, 1, 2 closed glows.
    EXPECT_TRUE(Move(310, 110));
    // The glow shown belongs to the side each latch is on now, so shut latches light the one in
    // close_latch and open ones the one in open_latch.
    for (int n : {1, 2, 3})
        EXPECT_FALSE(Hidden("close_latch_" + std::to_string(n) + "/glow")) << n;
    EXPECT_TRUE(Hidden("open_latch_3/glow"));
    EXPECT_TRUE(Move(410, 110));
    EXPECT_FALSE(Hidden("open_latch_4/glow"));
    EXPECT_FALSE(Move(900, 700));
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(Hidden("close_latch_" + std::to_string(n) + "/glow")) << n;
        EXPECT_TRUE(Hidden("open_latch_" + std::to_string(n) + "/glow")) << n;
    }
}

TEST_F(TavernBoxTest, SkipFadesTheOpenLatchesShutThenCompletesOnce)
{
    CTavernBoxMinigame& box = Box();
    ClickLatch(1);
    // No frame has run since the click, so the skip comes while latches 1 to 3 are still flipping;
    // latch 5, untouched by the click, must fade shut as well.
    box.Skip();
    Frame(13);
    EXPECT_EQ(box.GetPhase(), CTavernBoxMinigame::PhaseCompleting);
    EXPECT_FLOAT_EQ(LatchOpacity(5), 0.0f);
    EXPECT_FLOAT_EQ(ButtonOpacity(5), 1.0f);
    box.Skip(); // already on its way: changes nothing
    Frame(19);
    ExpectSolvedOnce();
}

// Values the puzzle cannot read are faults the quest tool refuses (the same reading):
// without a skip the puzzle is never opened; with one, its start logs each.
TEST_F(TavernBoxTest, LatchNumbersOutsideTheBoxAreLoggedAndLeftOut)
{
    // Four faults in one text: a latch above 6, a link above 6, a latch below 1, and a list with
    // one link instead of two.
    const std::string bad = Argument("7_links", "1 2") + Argument("1_links", "2 9") + Argument("0_links", "1 2") +
                            Argument("2_links", "3");
    ExpectKeptClosed("minigame_tavern_box", TavernBoxObjects(), bad,
                     "bad value '7' for parameter '7_links', where it reads a whole number 1 to 6");
    kt::graphics::test::CLogCapture log;
    CTavernBoxMinigame& box =
        Box(bad + Argument("skip_casual_time", "1000") + Argument("skip_expert_time", "1000"));
    EXPECT_TRUE(log.Contains("bad value '7' for parameter '7_links'"));
    EXPECT_TRUE(log.Contains("bad value '9' for parameter '1_links'"));
    EXPECT_TRUE(log.Contains("'2_links' lists 1 latches, not 2"));
    EXPECT_EQ(box.GetLatch(0).Links[0], 1);
    // -1 marks a link that was left out, and a flip passes over it: clicking latch 1 shuts only 1
    // and 2.
    EXPECT_EQ(box.GetLatch(0).Links[1], -1);
    // Fading time 0: a flip ends on its first frame.
    ClickLatch(1);
    EXPECT_EQ(OpenSet(), "3456");
    Frame();
    EXPECT_FLOAT_EQ(LatchOpacity(1), 0.0f);
    EXPECT_EQ(box.GetPhase(), CTavernBoxMinigame::PhaseIdle);
    EXPECT_TRUE(Move(210, 110));
}

TEST_F(TavernBoxTest, AFlipHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Box(TavernBoxArguments(Argument("skip_casual_time", "1000")));
    ChargeSkip(1000);
    ClickLatch(1);
    // 48 of the 200 ms, so the flip is still running when the skip is tried.
    Frame(3);
    ExpectSkipHeldBackTillTheMoveEnds();
}

} // namespace
} // namespace game::test
