#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/SabersMinigame.h"

namespace game::test {
namespace {

// Saber k's area at (80 k, 100), 60 x 60; every saber but the last has a blocking light.
std::string SabersObjects()
{
    std::string objects;
    for (int k = 1; k <= 11; ++k) {
        const std::string children = Polygon("area", 80 * k, 100, 60, 60) + Picture("saber") + Picture("light") +
                                     (k < 11 ? Picture("light_block") : "");
        objects += Group(std::to_string(k), children);
    }
    return objects;
}

std::string SabersArguments(const std::string& holders = Argument("2_block_sabers", "1") +
                                                         Argument("3_block_sabers", "2"))
{
    return holders + Argument("lighting_time", "300") + Argument("disappear_time", "300") +
           Argument("skip_interval_time", "100") + Argument("lighting_freeze_time", "100");
}

class SabersTest : public PuzzleFixture<CSabersMinigame> {
protected:
    CSabersMinigame& Sabers(const std::string& arguments = SabersArguments())
    {
        return Open("minigame_sabers", SabersObjects(), arguments);
    }
    void ClickSaber(int k) { EXPECT_FALSE(Click(80 * k + 10, 110)); }
    CSabersMinigame::EPhase Phase(int k) const { return m_Puzzle->GetBlock(k - 1).Phase; }
    float Opacity(int k, const char* child) { return Object(std::to_string(k) + "/" + child)->GetOpacity(); }
};

TEST_F(SabersTest, DrawingInHolderOrderEmptiesTheBlockOnce)
{
    struct SMove {
        int Saber;
        CSabersMinigame::EPhase Clicked;       // the clicked saber's phase after the click
        int Holder;                            // 0, or the saber that flashes its block
    };
    const SMove moves[] = {
        {2, CSabersMinigame::PhaseFlashLight, 1},  // held by 1
        {3, CSabersMinigame::PhaseFlashLight, 2},  // held by 2, which still flashes: it blocks
        {1, CSabersMinigame::PhaseDisappearing, 0}, // free
        {2, CSabersMinigame::PhaseDisappearing, 0}, // its holder is disappearing
        {3, CSabersMinigame::PhaseDisappearing, 0},
    };
    CSabersMinigame& sabers = Sabers();
    EXPECT_EQ(sabers.GetHintTarget(nullptr), Object("1/area"));
    EXPECT_FLOAT_EQ(Opacity(1, "light"), 0.0f);
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Saber);
        ClickSaber(move.Saber);
        EXPECT_EQ(Phase(move.Saber), move.Clicked);
        if (move.Holder) {
            EXPECT_EQ(Phase(move.Holder), CSabersMinigame::PhaseFlashBlocking);
        }
        Frame();
    }
    for (int k = 4; k <= 11; ++k) {
        ClickSaber(k);
        EXPECT_EQ(Phase(k), CSabersMinigame::PhaseDisappearing) << k;
    }
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(11, "unsheathe_sword"));
    ClickSaber(1); // disappearing: nothing
    EXPECT_TRUE(Move(90, 110)); // but still the hand
    Frame(18);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    EXPECT_EQ(CompleteCalls(), 1);
    EXPECT_FLOAT_EQ(Opacity(11, "saber"), 0.0f);
    EXPECT_FALSE(Move(90, 110)); // gone
    EXPECT_EQ(sabers.GetHintTarget(nullptr), Object("1/area"));
    ExpectSolvedOnce();
}

TEST_F(SabersTest, AFlashFadesInHoldsAndFadesOut)
{
    Sabers();
    ClickSaber(2); // saber 2 flashes its light, saber 1 its blocking light
    const struct {
        int Ms;
        float Opacity;
        CSabersMinigame::EPhase Phase;
    } steps[] = {{75, 0.5f, CSabersMinigame::PhaseFlashLight},  {75, 1.0f, CSabersMinigame::PhaseFlashLight},
                 {100, 1.0f, CSabersMinigame::PhaseFlashLight}, {75, 0.5f, CSabersMinigame::PhaseFlashLight},
                 {75, 0.0f, CSabersMinigame::PhaseFlashLight},  {1, 0.0f, CSabersMinigame::PhaseIdle}};
    for (const auto& step : steps) {
        Frame(1, step.Ms);
        EXPECT_NEAR(Opacity(2, "light"), step.Opacity, 1e-4);
        EXPECT_NEAR(Opacity(1, "light_block"), step.Opacity, 1e-4);
        EXPECT_EQ(Phase(2), step.Phase);
    }
    EXPECT_FALSE(m_Puzzle->GetBlock(1).Done);
}

TEST_F(SabersTest, SkipStaggersTheRestByIndexKeepingGaps)
{
    CSabersMinigame& sabers = Sabers(SabersArguments(""));
    ClickSaber(2);
    Frame(1, 300); // saber 2 gone before the skip
    ASSERT_TRUE(sabers.GetBlock(1).Done);
    sabers.Skip();
    EXPECT_FALSE(Move(90, 110));
    ClickSaber(1); // ignored while skipping
    Frame(1, 200);
    EXPECT_NEAR(Opacity(1, "saber"), 1.0f / 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(Opacity(3, "saber"), 1.0f); // index 2 waits 2 x 100 ms
    EXPECT_FLOAT_EQ(Opacity(3, "light"), 0.0f);
    Frame(1, 100);
    EXPECT_TRUE(sabers.GetBlock(0).Done);
    EXPECT_NEAR(Opacity(3, "saber"), 2.0f / 3.0f, 1e-4);
    Frame(1, 999); // saber 11 (index 10) starts at 1000 ms
    EXPECT_FALSE(sabers.GetBlock(10).Done);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(1, 301);
    EXPECT_EQ(CompleteCalls(), 1);
    ExpectSolvedOnce();
}

// A saber drawn and fading out when the skip comes fades on from where it was; the rest
// keep their turns from the skip start.
TEST_F(SabersTest, SkipLetsAFadingSaberFadeOnFromWhereItWas)
{
    CSabersMinigame& sabers = Sabers(SabersArguments(""));
    ClickSaber(3);
    Frame(1, 150);
    ASSERT_NEAR(Opacity(3, "saber"), 0.5f, 1e-4);
    sabers.Skip();
    Frame(1, 30);
    EXPECT_NEAR(Opacity(3, "saber"), 0.4f, 1e-4);
    EXPECT_NEAR(Opacity(3, "light"), 0.4f, 1e-4);
    EXPECT_NEAR(Opacity(1, "saber"), 0.9f, 1e-4);
    EXPECT_FLOAT_EQ(Opacity(2, "saber"), 1.0f); // index 1 waits 100 ms
    Frame(1, 120);
    EXPECT_TRUE(sabers.GetBlock(2).Done);
    Frame(1, 1300);
    ExpectSolvedOnce();
}

// Values the puzzle cannot read are faults the quest tool refuses (the same reading):
// without a skip the puzzle is never opened; with one, its start logs each.
TEST_F(SabersTest, SaberNumbersOutsideTheBlockAreLoggedAndLeftOut)
{
    const std::string bad = Argument("12_block_sabers", "1") + Argument("4_block_sabers", "0 5 99");
    ExpectKeptClosed("minigame_sabers", SabersObjects(), bad,
                     "bad value '12' for parameter '12_block_sabers', where it reads a whole number 1 to 11");
    kt::graphics::test::CLogCapture log;
    CSabersMinigame& sabers = Sabers(bad + Argument("disappear_time", "0") + Argument("skip_casual_time", "1000") +
                                     Argument("skip_expert_time", "1000"));
    EXPECT_TRUE(log.Contains("bad value '12' for parameter '12_block_sabers'"));
    EXPECT_TRUE(log.Contains("bad value '99' for parameter '4_block_sabers'"));
    EXPECT_EQ(sabers.GetBlock(3).Holders, std::vector<int>{4});
    // A disappear time of 0: the saber is gone on the first frame.
    ClickSaber(1);
    Frame();
    EXPECT_TRUE(sabers.GetBlock(0).Done);
}

TEST_F(SabersTest, SkipWhileASaberFlashesTakesNoInput)
{
    Sabers(SabersArguments() + Argument("skip_casual_time", "1000"));
    ChargeSkip(1000);
    ClickSaber(1);
    Frame(3);
    ExpectSkipTakesNoInput();
}

} // namespace
} // namespace game::test
