#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include "game/minigames/puzzles/MakeupMinigame.h"
#include "game/minigames/puzzles/PuzzleSupport.h"

namespace game::test {
namespace {

// Slot rc is 80 x 80 at (100 c, 100 r), its card centred on (140 + 100 (c - 1), 140 + 100 (r - 1)).
std::string MakeupObjects()
{
    std::string cards;
    std::string backlights;
    std::string slots;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            const std::string rc = std::to_string(r) + std::to_string(c);
            cards += PictureAt("card_" + rc, 40 + 100 * c, 40 + 100 * r);
            backlights += Picture("backlight_" + rc);
            slots += Polygon("slot_" + rc, 100 * c, 100 * r, 80, 80);
        }
    }
    return Group("cards", cards) + Group("backlights", backlights) + slots;
}

const char* const kDemoOrder = "card_12 card_11 card_13 card_21 card_22 card_23 card_31 card_32 card_33";


class MakeupTest : public PuzzleFixture<CMakeupMinigame> {
protected:
    CMakeupMinigame& Makeup(const std::string& order = kDemoOrder)
    {
        return Open("minigame_makeup", MakeupObjects(),
                    Argument("final_cards_order", order) + Argument("move_card_sound", "swap") +
                        Argument("skip_casual_time", "1000"));
    }
    bool ClickSlot(int row, int column) { return Click(100 * column + 40, 100 * row + 40); }
    float X(const std::string& card) { return Object("cards/" + card)->GetPosition().X; }
    float Y(const std::string& card) { return Object("cards/" + card)->GetPosition().Y; }
};

TEST_F(MakeupTest, TheDemoSwapSolvesOnce)
{
    CMakeupMinigame& makeup = Makeup();
    EXPECT_EQ(makeup.GetHintTarget(nullptr), Object("cards/card_11"));
    EXPECT_TRUE(Hidden("backlights/backlight_11"));
    EXPECT_TRUE(Hidden("backlights/backlight_12"));
    EXPECT_FALSE(Hidden("backlights/backlight_13"));
    EXPECT_FALSE(ClickSlot(1, 1)); // the scene sees the clicks too
    EXPECT_FALSE(ClickSlot(1, 2));
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateSwapping);
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"swap"});
    Frame(12, 16); // 192 ms: the cards pass each other
    EXPECT_NEAR(X("card_11"), 140 + 100 * 192 / 400.0f, 1e-3f);
    EXPECT_NEAR(X("card_12"), 240 - 100 * 192 / 400.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Y("card_11"), 140);
    ClickSlot(2, 2); // not while they move
    Frame(13, 16);   // 400 ms
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateSwapped);
    EXPECT_FLOAT_EQ(X("card_11"), 240);
    EXPECT_FLOAT_EQ(X("card_12"), 140);
    Frame();
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateSolved);
    EXPECT_FALSE(Hidden("backlights/backlight_11"));
    EXPECT_FALSE(Hidden("backlights/backlight_12"));
    EXPECT_FALSE(makeup.GetFirstChoice());
    ExpectSolvedOnce();
}

// Nothing is saved and the cards start where the data puts them: a slot right there is
// lit after a Continue even when the save caught its backlight hidden by a swap.
TEST_F(MakeupTest, AContinuedGameLightsEveryRightSlot)
{
    Makeup();
    ClickSlot(1, 3);
    ClickSlot(2, 3); // two right cards swap: both lights go out
    Frame(5, 16);
    ASSERT_TRUE(Hidden("backlights/backlight_23"));

    CMakeupMinigame& makeup = Reload();
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateWaiting);
    for (const char* right : {"13", "21", "22", "23", "31", "32", "33"})
        EXPECT_FALSE(Hidden(std::string("backlights/backlight_") + right)) << right;
    for (const char* wrong : {"11", "12"})
        EXPECT_TRUE(Hidden(std::string("backlights/backlight_") + wrong)) << wrong;
    ClickSlot(1, 1);
    ClickSlot(1, 2);
    Frame(27, 16); // the swap's 400 ms and the frame that ends it
    ExpectSolvedOnce();
}

TEST_F(MakeupTest, TheSolutionIsReadWordByWord)
{
    struct SCase {
        const char* Order;
        std::vector<int> Right;
    };
    const SCase cases[] = {
        {kDemoOrder, {1, 0, 2, 3, 4, 5, 6, 7, 8}},
        // A short list gives its last name to every later slot.
        {"card_33 card_22", {8, 4, 4, 4, 4, 4, 4, 4, 4}},
        // Two blanks in a row name no card.
        {"card_11  card_13", {0, 9, 2, 2, 2, 2, 2, 2, 2}},
        {"", {9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {"card_11 card_12 card_13 card_21 card_22 card_23 card_31 card_32 card_33 card_11", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Order);
        CMakeupMinigame& makeup = Makeup(c.Order);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(makeup.GetSlot(k / 3, k % 3).RightCard, c.Right[static_cast<size_t>(k)]) << k;
        m_Play.reset();
    }
    EXPECT_EQ(needs::ReadWordByWord("a b", 3), (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(MakeupTest, OnlyNeighboursSwapAndAnyOtherSlotBecomesTheFirstChoice)
{
    CMakeupMinigame& makeup = Makeup();
    ClickSlot(1, 1);
    ClickSlot(3, 3); // not beside: the new first choice
    EXPECT_EQ(makeup.GetFirstChoice(), 8);
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateWaiting);
    ClickSlot(3, 3); // the same slot again: nothing
    EXPECT_EQ(makeup.GetFirstChoice(), 8);
    ClickSlot(2, 2); // diagonal: the new first choice
    EXPECT_EQ(makeup.GetFirstChoice(), 4);
    ClickSlot(3, 2); // below: a vertical swap, right slots swap like the others
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateSwapping);
    EXPECT_TRUE(Hidden("backlights/backlight_22"));
    Frame(26, 16);
    EXPECT_FLOAT_EQ(Y("card_22"), 340);
    EXPECT_FLOAT_EQ(Y("card_32"), 240);
    EXPECT_FLOAT_EQ(X("card_22"), 240);
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateWaiting);
    EXPECT_FALSE(makeup.GetSlot(1, 1).Right);
    EXPECT_TRUE(Hidden("backlights/backlight_32"));
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(MakeupTest, SkipPutsEveryCardRightAndDrawsThroughTheShownView)
{
    CMakeupMinigame& makeup = Makeup();
    ClickSlot(2, 2);
    ClickSlot(2, 3);
    Frame(26, 16);
    makeup.Skip();
    EXPECT_FALSE(Hidden("backlights/backlight_11"));
    EXPECT_FLOAT_EQ(Object("backlights/backlight_11")->GetOpacity(), 0.0f);
    // The puzzle's scene is the main view here, no close-up: the fading cards still draw.
    DrawnFrames(63); // 1008 ms
    EXPECT_NEAR(Object("cards/card_22")->GetOpacity(), 1.0f - 1008 / 2000.0f, 1e-4f);
    EXPECT_NEAR(Object("backlights/backlight_22")->GetOpacity(), 1008 / 2000.0f, 1e-4f);
    Frame(62, 16); // 2000 ms
    EXPECT_EQ(makeup.GetState(), CMakeupMinigame::StateSkipPause);
    for (int k = 0; k < 9; ++k) {
        const std::string rc = std::to_string(k / 3 + 1) + std::to_string(k % 3 + 1);
        SCOPED_TRACE(rc);
        EXPECT_TRUE(makeup.GetSlot(k / 3, k % 3).Right);
        EXPECT_FALSE(Hidden("backlights/backlight_" + rc));
    }
    EXPECT_FLOAT_EQ(X("card_12"), 140);
    EXPECT_FLOAT_EQ(X("card_22"), 240);
    EXPECT_FLOAT_EQ(Object("cards/card_22")->GetOpacity(), 1.0f);
    Frame(31, 16);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    ExpectSolvedOnce();
}

TEST_F(MakeupTest, SkipDuringASwapTakesNoInput)
{
    Makeup();
    ChargeSkip(1000);
    ClickSlot(1, 0); // a swap that does not solve it
    ClickSlot(1, 1);
    Frame(3);
    ExpectSkipTakesNoInput();
}

// An order that is none of the pieces': with a skip it opens and says why only the skip
// solves it; without one it is never opened, for the quest tool's reason (the same
// reading, of the last order given).
TEST_F(MakeupTest, AnOrderOfNoPiecesIsOnlySkipped)
{
    kt::graphics::test::CLogCapture log;
    Open("minigame_makeup", MakeupObjects(), Argument("final_cards_order", "card_11 card_11") + Argument("skip_casual_time", "1000"));
    EXPECT_TRUE(log.Contains("its \"final_cards_order\" names no order of card_11 to card_33, only a skip solves it")) << log.Text();
    m_Play.reset();
    ExpectKeptClosed("minigame_makeup", MakeupObjects(), Argument("final_cards_order", kDemoOrder) + Argument("final_cards_order", "card_11 card_11"), "its \"final_cards_order\" names no order of card_11 to card_33");
    ExpectKeptClosed("minigame_makeup", MakeupObjects(), "", "its \"final_cards_order\" names no order of card_11 to card_33");
}

} // namespace
} // namespace game::test
