/*
 * Checks the parsing helpers that mini-games share and the timed skip button built on parameters
 * of the same kind. The helper tests are tables of texts with the value expected from each, and
 * they read the captured log to see that a bad value is reported with its parameter and mini-game.
 * The panel tests depend on an order of calls: a skip time first, then Layout, then repeated Draw
 * calls, whose milliseconds are what moves the charge and the press forward.
 */
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/SkipPanel.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace game {
namespace {

using qe::scripts::SNamePair;

// Entry i is named "p" plus i and holds i as text, so Pairs(4) gives p0 to p3. A cursor is built
// on the vector's own data, so the vector has to outlive it.
std::vector<SNamePair> Pairs(int count)
{
    std::vector<SNamePair> pairs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        pairs[static_cast<size_t>(i)].Name.Assign(("p" + std::to_string(i)).c_str());
        pairs[static_cast<size_t>(i)].Value.Assign(std::to_string(i).c_str());
    }
    return pairs;
}

TEST(MinigameToolkitTest, ParameterCursorNeverPassesTheCount)
{
    const std::vector<SNamePair> pairs = Pairs(4);
    CParameterCursor cursor(pairs.data(), 4);
    EXPECT_STREQ(cursor.Next()->Name.GetText(), "p0");
    // "This parameter and the next N" takes them only when all are there.
    EXPECT_EQ(cursor.TakeFollowing(4), nullptr);
    // The refused request for 4 consumed nothing: Next took p0, and p1 to p3 are still there.
    EXPECT_EQ(cursor.GetRemaining(), 3);
    const SNamePair* three = cursor.TakeFollowing(3);
    ASSERT_NE(three, nullptr);
    // The pointer is to the first entry of the run, p1, so index 2 is p3.
    EXPECT_STREQ(three[2].Name.GetText(), "p3");
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.Next(), nullptr);
    // At the end even a request for no entries gives null, so null alone does not tell that too
    // many were asked for.
    EXPECT_EQ(cursor.TakeFollowing(0), nullptr);
    // A null array counts as empty whatever count comes with it.
    CParameterCursor none(nullptr, 5);
    EXPECT_TRUE(none.AtEnd());
}

TEST(MinigameToolkitTest, NumberReadersTakeWholeNumbersOnly)
{
    kt::graphics::test::CLogCapture log;
    struct SCase {
        const char* Text;
        bool Int;
        int IntValue;
        bool Unsigned;
        bool Float;
        float FloatValue;
    };
    // The three readers differ: the float reader refuses the blanks that the whole-number readers
    // accept, and 99999999999 is too large for 32 bits yet still reads as a float.
    const SCase cases[] = {
        {"42", true, 42, true, true, 42.0f},
        {"-7", true, -7, false, true, -7.0f},
        {"2.5", false, 0, false, true, 2.5f},
        {"", false, 0, false, false, 0.0f},
        {" 3", true, 3, true, false, 0.0f}, // whole numbers take blanks around them, as in every file
        {"+3\t", true, 3, true, false, 0.0f},
        {"3x", false, 0, false, false, 0.0f},
        {"99999999999", false, 0, false, true, 99999999999.0f},
        {"abc", false, 0, false, false, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Start values that no row expects as a result, so a failed read that wrote to its output
        // would show.
        int i = -1;
        uint32_t u = 9;
        float f = -1.0f;
        EXPECT_EQ(ReadIntParameter(c.Text, i, "speed", "minigame_test"), c.Int);
        EXPECT_EQ(i, c.Int ? c.IntValue : -1);
        EXPECT_EQ(ReadUnsignedParameter(c.Text, u, "speed", "minigame_test"), c.Unsigned);
        // The table has no column for the unsigned result, so only the untouched 9 after a failure
        // is compared.
        if (!c.Unsigned) {
            EXPECT_EQ(u, 9u);
        }
        EXPECT_EQ(ReadFloatParameter(c.Text, f, "speed", "minigame_test"), c.Float);
        EXPECT_FLOAT_EQ(f, c.Float ? c.FloatValue : -1.0f);
    }
    EXPECT_TRUE(log.Contains("bad value 'abc' for parameter 'speed' in mini-game 'minigame_test'"));
}

TEST(MinigameToolkitTest, NumbersThatPickATableEntryStayInRange)
{
    kt::graphics::test::CLogCapture log;
    const struct {
        const char* Text;
        bool Read;
        int Value;
    } cases[] = {{"1", true, 1}, {"11", true, 11}, {"0", false, -1}, {"12", false, -1}, {"-3", false, -1}, {"x", false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        int value = -1;
        // Both bounds belong to the range: 1 and 11 are read, 0 and 12 are refused and leave the
        // -1 in place.
        EXPECT_EQ(ReadIntInRange(c.Text, 1, 11, value, "12_block_sabers", "minigame_test"), c.Read);
        EXPECT_EQ(value, c.Value);
    }
    EXPECT_TRUE(log.Contains("bad value '12' for parameter '12_block_sabers' in mini-game 'minigame_test'"));
}

TEST(MinigameToolkitTest, SplitFractionAndRandom)
{
    // Each character of the second argument separates; two in a row or one at the end yield no
    // empty piece.
    EXPECT_EQ(SplitText("a  b,c,", " ,"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(SplitText("", " ").empty());
    EXPECT_TRUE(SplitText(nullptr, " ").empty());

    // The result is held between 0 and 1: 1500 of 1000 gives 1, and a negative elapsed time gives
    // 0.
    EXPECT_FLOAT_EQ(Fraction(500, 1000), 0.5f);
    EXPECT_FLOAT_EQ(Fraction(1500, 1000), 1.0f);
    EXPECT_FLOAT_EQ(Fraction(-5, 1000), 0.0f);
    EXPECT_FLOAT_EQ(Fraction(10, 0), 1.0f); // a duration of 0 has run its course
    EXPECT_FLOAT_EQ(Fraction(10, -3), 1.0f);

    SeedMinigameRandom(5);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(MinigameRandom());
    // Seeding again with the same number must replay the same eight values, each within 0 to
    // 32767.
    SeedMinigameRandom(5);
    for (int value : first) {
        EXPECT_EQ(MinigameRandom(), value);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
    }
}

// The skip time by difficulty: 1 reads the casual time, 2 and none chosen the expert.
TEST(SkipPanelTest, SkipTimeByDifficulty)
{
    kt::graphics::test::CLogCapture log;
    struct SCase {
        int Difficulty;
        const char* Casual;
        const char* Expert;
        bool HasTime;
        int Time;
    };
    // There is no falling back from one time to the other: difficulty 1 with only an expert time
    // has no skip time, and neither has difficulty 2 with only a casual one.
    const SCase cases[] = {
        {1, nullptr, "3000", false, 0}, {1, "2000", "3000", true, 2000}, {0, "2000", "3000", true, 3000},
        {2, "2000", "3000", true, 3000}, {2, "2000", nullptr, false, 0},  {2, nullptr, "soon", false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Difficulty);
        CSkipPanel panel;
        if (c.Casual) {
            EXPECT_TRUE(panel.ReadParameter("skip_casual_time", c.Casual, c.Difficulty, "m"));
        }
        if (c.Expert) {
            // True means the name is one the panel knows, not that the value was usable: "soon" is
            // accepted here and still leaves no skip time.
            EXPECT_TRUE(panel.ReadParameter("skip_expert_time", c.Expert, c.Difficulty, "m"));
        }
        EXPECT_FALSE(panel.ReadParameter("prev_scene", "x", c.Difficulty, "m"));
        EXPECT_EQ(panel.HasSkipTime(), c.HasTime);
        if (c.HasTime) {
            EXPECT_EQ(panel.GetSkipTime(), c.Time);
        }
    }
    // A time that is not a number is no skip time, said in the log, not a crash.
    EXPECT_TRUE(log.Contains("bad value 'soon' for parameter 'skip_expert_time'"));
}

class SkipPanelDrawTest : public kt::graphics::test::NullRendererTest {
protected:
    // Time passes for the panel only through Draw, so count frames of ms each add up to count *
    // ms; 100 frames at the default make 1600 ms.
    void Frames(CSkipPanel& panel, int count, int ms = 16)
    {
        for (int i = 0; i < count; ++i)
            panel.Draw(*Renderer, ms);
    }
};

TEST_F(SkipPanelDrawTest, ChargesWhileDrawnThenBecomesReady)
{
    CSkipPanel panel;
    panel.SetSkipTime(3000);
    panel.Layout(false, {1024, 768}, 0);
    EXPECT_FALSE(panel.IsReady());
    Frames(panel, 100); // 1600 ms
    EXPECT_TRUE(panel.IsCharging());
    EXPECT_EQ(panel.GetElapsed(), 1600);
    EXPECT_EQ(panel.GetState(), CSkipPanel::StateNotReady);
    Frames(panel, 88); // 3008 ms: the charge is complete; the next step ends it
    EXPECT_FALSE(panel.IsReady());
    Frames(panel, 1);
    EXPECT_TRUE(panel.IsReady());
    EXPECT_FALSE(panel.IsCharging());

    // A press shows frame 3 for 150 ms, then the not-ready frame.
    panel.SetPressed();
    Frames(panel, 9); // 144 ms
    EXPECT_EQ(panel.GetState(), CSkipPanel::StatePressed);
    Frames(panel, 1);
    EXPECT_EQ(panel.GetState(), CSkipPanel::StateNotReady);
    // The press used up the readiness, though the charge had been completed before it.
    EXPECT_FALSE(panel.IsReady());
}

TEST_F(SkipPanelDrawTest, EnabledWishWaitsForTheCharge)
{
    CSkipPanel panel;
    panel.SetSkipTime(100);
    panel.Layout(false, {1024, 768}, 0);
    panel.SetEnabled(false);
    // 320 ms, well past the 100 ms charge, so only the disabled wish still holds the panel back.
    Frames(panel, 20);
    EXPECT_FALSE(panel.IsCharging());
    EXPECT_FALSE(panel.IsReady()); // stays not ready after the charge
    // No Draw follows: the finished charge is remembered, and enabling alone makes the panel
    // ready.
    panel.SetEnabled(true);
    EXPECT_TRUE(panel.IsReady()); // at once
    panel.SetEnabled(false);
    EXPECT_FALSE(panel.IsReady());
}

TEST(SkipPanelTest, LayoutByStyle)
{
    CSkipPanel panel;
    panel.Layout(false, {1024, 768}, 0);
    EXPECT_FALSE(panel.IsLaidOut()); // nothing without a skip time
    // Setting the time does not place the button by itself; Layout has to be called again
    // afterwards.
    panel.SetSkipTime(10);
    panel.Layout(false, {1024, 768}, 0);
    EXPECT_FLOAT_EQ(panel.GetButtonRect().X, 50.0f);
    EXPECT_FLOAT_EQ(panel.GetButtonRect().Y, 20.0f);
    // The frame starts 102 left of the button and 28 above it, at (-52, -8), so part of it lies
    // off the screen.
    EXPECT_EQ(panel.GetFrameRect().X, 50 - 102);
    EXPECT_EQ(panel.GetFrameRect().Y, 20 - 28);
    // Framed under a close-up 400 high: centred, at the close-up's bottom.
    panel.Layout(true, {1024, 768}, 400);
    // Taken from the panel, so the expected position follows the button's size.
    const float width = panel.GetButtonRect().Width;
    const float height = panel.GetButtonRect().Height;
    EXPECT_FLOAT_EQ(panel.GetButtonRect().X, (1024 - width) / 2);
    // A close-up 400 high centred in 768 spans 184 to 584; the button's lower edge sits 6 above
    // that 584.
    EXPECT_FLOAT_EQ(panel.GetButtonRect().Y, (768 + 400) / 2.0f - height - 6);
}

} // namespace
} // namespace game
