/*
 * Plays a cash register puzzle: clicked keys sink one at a time, their digits gather in
 * GetEntered, and a full entry either solves the puzzle or raises the keys again. CashObjects
 * builds ten keys, Cash opens the puzzle with a combination and a fading time, and the tests click
 * with KeyX and run Frame until the key has sunk. The state goes from StateWaiting to StateKeyDown
 * on a click, then to StateSolved or through StateKeysUp back to waiting. Keys refuse clicks while
 * others move, so the frames between two clicks are needed.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/CashMinigame.h"
#include "qe/objects/ClipObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace game::test {
namespace {

// Key i's area is 50 x 50 at (100 + 60 i, 100).
std::string CashObjects()
{
    // Number pictures, areas and clips are all named by the bare digit, so only the group in a
    // path such as "number/1" or "clips/1" tells them apart.
    std::string buttons;
    std::string numbers;
    std::string areas;
    std::string clips;
    for (int i = 0; i < 10; ++i) {
        const std::string digit = std::to_string(i);
        buttons += Picture("up_" + digit) + Picture("down_" + digit);
        numbers += Picture(digit);
        areas += Polygon(digit, 100 + 60 * i, 100, 50, 50);
        clips += Clip(digit);
    }
    return Group("buttons", buttons) + Group("number", numbers) + Group("areas", areas) + Group("clips", clips) +
           Clip("clip_win");
}

// A point 10 inside the key's left edge: key 7 covers 520 to 570 and gives 530. The y of 110 used
// with it lies 10 below the top edge.
int KeyX(int digit) { return 110 + 60 * digit; }

class CashTest : public PuzzleFixture<CCashMinigame> {
protected:
    // With the 100 ms default a key needs seven frames of 16 ms, 112 ms in all; six would stop at
    // 96 ms with the key still moving. The skip time of 1000 matches what ChargeSkip is given
    // below.
    CCashMinigame& Cash(const std::string& combination = "1234", const std::string& fading = "100")
    {
        return Open("minigame_cash", CashObjects(),
                    Argument("win_combination", combination) + Argument("fading_time", fading) +
                        Argument("skip_casual_time", "1000"));
    }
    bool Shown(const std::string& path) { return !Hidden(path); }
};

TEST_F(CashTest, KeyingTheCombinationSolvesOnce)
{
    CCashMinigame& cash = Cash();
    EXPECT_TRUE(Shown("buttons/up_1"));
    EXPECT_TRUE(Hidden("buttons/down_1"));
    EXPECT_TRUE(Hidden("number/1"));
    EXPECT_TRUE(Hidden("clip_win"));
    EXPECT_EQ(cash.GetHintTarget(nullptr), Object("clip_win"));
    for (int digit = 1; digit <= 4; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_TRUE(Click(KeyX(digit), 110));
        EXPECT_EQ(cash.GetState(), CCashMinigame::StateKeyDown);
        EXPECT_FALSE(Click(KeyX(7), 110)); // not while a key moves
        Frame(3, 16);                      // half way: the up picture fades out
        // Three frames are 48 ms of the 100, which leaves the up picture at 0.52.
        EXPECT_NEAR(Object("buttons/up_" + std::to_string(digit))->GetOpacity(), 1.0f - 48 / 100.0f, 1e-4f);
        Frame(4, 16);
        EXPECT_TRUE(Hidden("buttons/up_" + std::to_string(digit)));
        EXPECT_TRUE(Shown("number/" + std::to_string(digit)));
        // The entry grows by one digit a key: "1", "12", "123", "1234".
        EXPECT_EQ(cash.GetEntered(), std::string("1234").substr(0, digit));
    }
    EXPECT_EQ(cash.GetState(), CCashMinigame::StateSolved);
    EXPECT_TRUE(Shown("clip_win"));
    EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object("clip_win"))->IsPlaying());
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(4, "cash_button"));
    EXPECT_FALSE(Click(KeyX(5), 110));
    ExpectSolvedOnce();
}

TEST_F(CashTest, AWrongOrderRaisesEveryKeyAgain)
{
    CCashMinigame& cash = Cash();
    // The same four digits as the combination, so only their order can make the entry wrong.
    for (int digit : {4, 3, 2, 1}) {
        Click(KeyX(digit), 110);
        Frame(7, 16);
    }
    // The seven frames that sink the fourth key also bring the verdict: the entry is emptied and
    // the keys start to rise without another click.
    EXPECT_EQ(cash.GetState(), CCashMinigame::StateKeysUp);
    EXPECT_EQ(cash.GetEntered(), "");
    EXPECT_FALSE(Click(KeyX(5), 110));
    // One fade's time is enough for all four keys, as they rise together and not one after
    // another.
    Frame(7, 16);
    EXPECT_EQ(cash.GetState(), CCashMinigame::StateWaiting);
    for (int digit = 1; digit <= 4; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_FALSE(cash.GetKey(digit).Pressed);
        EXPECT_TRUE(Shown("buttons/up_" + std::to_string(digit)));
        EXPECT_FLOAT_EQ(Object("buttons/up_" + std::to_string(digit))->GetOpacity(), 1.0f);
        EXPECT_TRUE(Hidden("number/" + std::to_string(digit)));
    }
    EXPECT_EQ(CompleteCalls(), 0);
    // Keyed in the right order afterwards, it opens.
    for (int digit = 1; digit <= 4; ++digit) {
        Click(KeyX(digit), 110);
        Frame(7, 16);
    }
    ExpectSolvedOnce();
}

TEST_F(CashTest, APressedKeyTakesNoPressAndNoHover)
{
    CCashMinigame& cash = Cash();
    EXPECT_TRUE(Move(KeyX(1), 110));
    EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object("clips/1"))->IsPlaying());
    EXPECT_FALSE(Move(50, 300));
    Click(KeyX(1), 110);
    Frame(7, 16);
    // The key is down and nothing moves any more, so the click is refused because the key is
    // pressed, and the entry stays "1".
    EXPECT_FALSE(Click(KeyX(1), 110));
    EXPECT_FALSE(Move(KeyX(1), 110));
    EXPECT_EQ(cash.GetEntered(), "1");
}

TEST_F(CashTest, SkipSinksTheCombinationsKeysAndRaisesTheRest)
{
    // A repeated digit can only be skipped to.
    CCashMinigame& cash = Cash("5515");
    // Key 7 is not in "5515", so the skip has to raise it while it sinks 5 and 1.
    Click(KeyX(7), 110);
    Frame(7, 16);
    cash.Skip();
    // The raising and both sinkings fit in a single fade of 100 ms.
    Frame(7, 16);
    EXPECT_EQ(cash.GetState(), CCashMinigame::StateSolved);
    EXPECT_FLOAT_EQ(Object("buttons/down_5")->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(Object("buttons/down_1")->GetOpacity(), 1.0f);
    EXPECT_TRUE(Shown("buttons/up_7"));
    EXPECT_FLOAT_EQ(Object("buttons/up_7")->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(Object("buttons/down_7")->GetOpacity(), 0.0f);
    EXPECT_TRUE(Shown("clip_win"));
    ExpectSolvedOnce();
}

TEST_F(CashTest, NoFadingTimeMovesAKeyInOneFrame)
{
    // Without "fading_time" the key sinks at once instead of dividing by zero.
    CCashMinigame& cash = Open("minigame_cash", CashObjects(), Argument("win_combination", "12"));
    Click(KeyX(1), 110);
    Frame();
    EXPECT_EQ(cash.GetEntered(), "1");
    EXPECT_FLOAT_EQ(Object("buttons/down_1")->GetOpacity(), 1.0f);
    Click(KeyX(2), 110);
    Frame();
    ExpectSolvedOnce();
}

TEST_F(CashTest, AMovingKeyHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Cash();
    ChargeSkip(1000);
    Click(KeyX(7), 110);
    // 48 ms of the 100, so key 7 is still sinking when the charged skip is tried.
    Frame(3, 16);
    ExpectSkipHeldBackTillTheMoveEnds();
}

// A combination no keying reaches: with a skip it opens and says why only the skip
// solves it; without one it is never opened, for the quest tool's reason (the same
// reading, of the last "win_combination" given).
TEST_F(CashTest, ACombinationNoKeyingReachesIsOnlySkipped)
{
    kt::graphics::test::CLogCapture log;
    CCashMinigame& cash = Cash("3303");
    EXPECT_EQ(cash.GetCombination(), "3303");
    EXPECT_TRUE(log.Contains("its \"win_combination\" \"3303\" cannot be keyed in (each digit at most once), only a "
                             "skip solves it"))
        << log.Text();
    // Lets go of the play opened above before the cases try their own; the cash reference is not
    // used after this.
    m_Play.reset();
    // No case gives a skip time. In the first, "12" could be keyed in, but the later "11" is the
    // one read and it repeats a digit; an empty combination and a missing one both read as "".
    const struct {
        std::string Arguments;
        std::string Combination;
    } cases[] = {
        {Argument("win_combination", "12") + Argument("win_combination", "11"), "11"},
        {Argument("win_combination", ""), ""},
        {Argument("fading_time", "100"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        ExpectKeptClosed("minigame_cash", CashObjects(), c.Arguments,
                         "its \"win_combination\" \"" + c.Combination + "\" cannot be keyed in (each digit at most once)");
    }
}

} // namespace
} // namespace game::test
