/*
 * Plays CMosaicMinigame on a 4 x 3 grid of twelve parts, each with a backlight and a slot area,
 * and steps the clock frame by frame. Two clicks choose the parts; both light up, fade, change
 * places and are then judged, and the tests check each of these states along with the reading of
 * the solution order, the skip and orders that cannot be solved. Object names and the slot helpers
 * count from 1, while GetSlot and the part indexes count from 0.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include "game/minigames/puzzles/MosaicMinigame.h"

namespace game::test {
namespace {

// Centre of slot n, counted row by row from 1: slot 5 starts the second row at (140, 240) and slot
// 12 ends the third at (440, 340).
int SlotX(int n) { return 140 + 100 * ((n - 1) % 4); }
int SlotY(int n) { return 140 + 100 * ((n - 1) / 4); }

// Slot n is 80 x 80 in a 4 x 3 grid, its part centred in it.
std::string MosaicObjects()
{
    std::string parts;
    std::string backlights;
    std::string slots;
    for (int n = 1; n <= 12; ++n) {
        const std::string number = std::to_string(n);
        parts += PictureAt("part_" + number, SlotX(n), SlotY(n));
        backlights += PictureAt("backlight_" + number, SlotX(n), SlotY(n));
        slots += Polygon("slot_" + number, SlotX(n) - 40, SlotY(n) - 40, 80, 80);
    }
    return Group("parts", parts) + Group("backlights", backlights) + slots;
}

// Parts 1 and 2 are exchanged and the rest stay where they start, so a single swap solves it.
const char* const kDemoOrder = "part_2 part_1 part_3 part_4 part_5 part_6 part_7 part_8 part_9 part_10 part_11 part_12";

class MosaicTest : public PuzzleFixture<CMosaicMinigame> {
protected:
    CMosaicMinigame& Mosaic(const std::string& order = kDemoOrder)
    {
        return Open("minigame_mosaic", MosaicObjects(),
                    Argument("final_parts_order", order) + Argument("puzzle_sound", "swap") +
                        Argument("open_book_sound", "open") + Argument("skip_casual_time", "1000"));
    }
    bool ClickSlot(int n) { return Click(SlotX(n), SlotY(n)); }
    kt::core::CVector2 At(const std::string& path) { return Object(path)->GetPosition(); }
};

TEST_F(MosaicTest, TheDemoSwapSolvesOnce)
{
    CMosaicMinigame& mosaic = Mosaic();
    EXPECT_EQ(std::string(kDemoOrder).size(), 86u); // inside a parameter's 87 characters
    EXPECT_EQ(mosaic.GetHintTarget(nullptr), Object("parts/part_1"));
    EXPECT_TRUE(Hidden("backlights/backlight_1"));
    EXPECT_FALSE(ClickSlot(1)); // the scene sees the clicks too
    EXPECT_FALSE(Hidden("backlights/backlight_1"));
    EXPECT_FALSE(ClickSlot(2));
    EXPECT_FALSE(Hidden("backlights/backlight_2"));
    EXPECT_EQ(mosaic.GetState(), CMosaicMinigame::StateChosen);
    // Both parts stay lit for a moment before the fade; by 208 ms the lights are out and the fade
    // has begun.
    Frame(13, 16); // 208 ms
    EXPECT_EQ(mosaic.GetState(), CMosaicMinigame::StateFading);
    EXPECT_TRUE(Hidden("backlights/backlight_1"));
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"swap"});
    // The fade counts from the frame that began it, not from the click: 256 of 500 ms leaves an
    // opacity of 0.488. Sixteen more frames make 512 ms and end it.
    Frame(16, 16); // 256 ms of the fade
    EXPECT_NEAR(Object("parts/part_1")->GetOpacity(), 1.0f - 256 / 500.0f, 1e-4f);
    Frame(16, 16);
    EXPECT_EQ(mosaic.GetState(), CMosaicMinigame::StateSwapped);
    EXPECT_FLOAT_EQ(At("parts/part_1").X, SlotX(2));
    // A backlight travels with its part, so backlight_2 now lies in slot 1.
    EXPECT_FLOAT_EQ(At("backlights/backlight_2").X, SlotX(1));
    EXPECT_FLOAT_EQ(Object("parts/part_2")->GetOpacity(), 1.0f);
    // The swap and its judging are separate states: the parts are in place already, but it takes
    // another frame to find the puzzle solved.
    Frame();
    EXPECT_EQ(mosaic.GetState(), CMosaicMinigame::StateSolved);
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"swap", "open"}));
    EXPECT_TRUE(Hidden("backlights/backlight_1")); // none lit after a solution by hand
    ExpectSolvedOnce();
}

TEST_F(MosaicTest, AnyTwoPartsSwapAndTheFirstStaysLitTillTheSecond)
{
    CMosaicMinigame& mosaic = Mosaic();
    ClickSlot(3);
    ClickSlot(3); // the same slot: nothing
    EXPECT_EQ(mosaic.GetState(), CMosaicMinigame::StateWaiting);
    // 320 ms, longer than a chosen pair stays lit, shows that the light of a lone first choice
    // does not run out.
    Frame(20, 16);
    EXPECT_FALSE(Hidden("backlights/backlight_3"));
    ClickSlot(12); // far apart
    Frame(13, 16);
    // The click falls in the fade. Had it counted, part 5 would be lit as a new first choice,
    // which the check of backlight_5 rules out.
    ClickSlot(5); // not during the swap
    Frame(32, 16);
    Frame();
    EXPECT_EQ(mosaic.GetState(), CMosaicMinigame::StateWaiting);
    // Slot 3 has index 2 and part_12 has index 11: the two parts have changed places.
    EXPECT_EQ(mosaic.GetSlot(2).Part->Index, 11);
    EXPECT_EQ(mosaic.GetSlot(11).Part->Index, 2);
    EXPECT_FLOAT_EQ(At("parts/part_12").X, SlotX(3));
    EXPECT_FLOAT_EQ(At("parts/part_12").Y, SlotY(3));
    EXPECT_FALSE(mosaic.GetSlot(2).Right);
    EXPECT_TRUE(Hidden("backlights/backlight_5"));
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(MosaicTest, TheSolutionIsReadWordByWord)
{
    struct SCase {
        const char* Order;
        int Slot;
        int Right;
    };
    // Right is a part's index from 0 to 11, and 12 means no part. "part_3" is the second and last
    // word, so slot index 11 gets it as index 2; "part_13" matches nothing and gives 12.
    const SCase cases[] = {
        {"part_12 part_3", 0, 11}, {"part_12 part_3", 11, 2}, // the last name fills the rest
        {"part_1  part_2", 1, 12},                           // two blanks: no part
        {"part_13", 5, 12},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Order);
        EXPECT_EQ(Mosaic(c.Order).GetSlot(c.Slot).RightPart, c.Right);
        m_Play.reset();
    }
}

TEST_F(MosaicTest, SkipLightsEveryPartInItsSlot)
{
    // Two pairs are exchanged, so the skip has to move four parts, more than one swap could do.
    CMosaicMinigame& mosaic = Mosaic("part_2 part_1 part_4 part_3 part_5 part_6 part_7 part_8 part_9 part_10 part_11 part_12");
    mosaic.Skip();
    // 63 frames of 16 ms are 1008 of the skip's 2000 ms; the 62 frames below bring it to exactly
    // 2000.
    DrawnFrames(63); // the fading parts drawn through the shown view
    EXPECT_NEAR(Object("parts/part_1")->GetOpacity(), 1.0f - 1008 / 2000.0f, 1e-4f);
    EXPECT_NEAR(Object("backlights/backlight_5")->GetOpacity(), 1008 / 2000.0f, 1e-4f);
    EXPECT_FALSE(Hidden("backlights/backlight_5"));
    Frame(62, 16);
    EXPECT_EQ(mosaic.GetState(), CMosaicMinigame::StateSkipPause);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Hidden("backlights/backlight_" + std::to_string(n)));
        // The parts faded out during the skip but are back at full opacity in their right slots
        // when the pause begins.
        EXPECT_FLOAT_EQ(Object("parts/part_" + std::to_string(n))->GetOpacity(), 1.0f);
        EXPECT_TRUE(mosaic.GetSlot(n - 1).Right);
    }
    EXPECT_FLOAT_EQ(At("parts/part_1").X, SlotX(2));
    EXPECT_FLOAT_EQ(At("parts/part_4").X, SlotX(3));
    EXPECT_FLOAT_EQ(At("backlights/backlight_4").X, SlotX(3));
    // 512 ms are enough to see the pause out, and completion comes after it.
    Frame(32, 16);
    ExpectSolvedOnce();
}

TEST_F(MosaicTest, ASwapHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Mosaic();
    ChargeSkip(1000);
    // Parts 3 and 4 start in their right slots, so exchanging them spoils the order. At 48 ms the
    // swap is still under way when the skip is tried.
    ClickSlot(3); // a swap that does not solve it
    ClickSlot(4);
    Frame(3);
    ExpectSkipHeldBackTillTheMoveEnds();
}

// An order that is none of the pieces': with a skip it opens and says why only the skip
// solves it; without one it is never opened, for the quest tool's reason (the same
// reading, of the last order given).
TEST_F(MosaicTest, AnOrderOfNoPiecesIsOnlySkipped)
{
    // Must exist before Open, because the message is logged while the puzzle opens.
    kt::graphics::test::CLogCapture log;
    // The last name fills the remaining slots, so all twelve would want part_1, which no
    // arrangement of the parts can give.
    Open("minigame_mosaic", MosaicObjects(), Argument("final_parts_order", "part_1 part_1") + Argument("skip_casual_time", "1000"));
    EXPECT_TRUE(log.Contains("its \"final_parts_order\" names no order of part_1 to part_12, only a skip solves it")) << log.Text();
    m_Play.reset();
    // The first order could be solved, but the later argument is the one that counts, so the
    // puzzle stays closed.
    ExpectKeptClosed("minigame_mosaic", MosaicObjects(), Argument("final_parts_order", kDemoOrder) + Argument("final_parts_order", "part_1 part_1"), "its \"final_parts_order\" names no order of part_1 to part_12");
    ExpectKeptClosed("minigame_mosaic", MosaicObjects(), "", "its \"final_parts_order\" names no order of part_1 to part_12");
}

} // namespace
} // namespace game::test
