#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/BeltsMinigame.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace game::test {
namespace {

using Belts = CBeltsMinigame;

// Pulley n (1-11) is an opaque 40 x 40 picture centred on (X(n), 300) in "pulleys",
// with its clip "n_anim" and its hidden glow "n_glow".
int X(int n)
{
    return 60 + 80 * (n - 1);
}
constexpr int kPulleyY = 300;

std::string Pulleys()
{
    std::string pulleys;
    for (int n = 1; n <= Belts::kPulleyCount; ++n) {
        const std::string id = std::to_string(n);
        std::string glow = Picture(id + "_glow");
        glow.insert(glow.find(" image_id"), " object_flags=\"2\"");
        pulleys += SolidPicture(id, X(n), kPulleyY, 40, 40, "gPulley" + id) + Clip(id + "_anim") + glow;
    }
    return Group("pulleys", pulleys);
}

std::string BeltPictures(std::initializer_list<std::string> names)
{
    std::string belts;
    for (const std::string& name : names)
        belts += Picture(name);
    return belts;
}

// The demo's layout: the right belts 1 -> 4 and 4 -> 7, a wrong one from 4 to 2 and
// fillers that join nothing up to 35.
std::string DemoObjects(const std::string& prefix = "belt_")
{
    std::string objects = Pulleys() + BeltPictures({"belt_start", "belt_finish", prefix + "1_4_anticlock_clock",
                                                    "belt_4_2_clock_clock", prefix + "4_7_clock_anticlock"});
    for (int k = 1; k <= 32; ++k)
        objects += Picture("belt_fill_" + std::to_string(k));
    return objects;
}

std::string Arguments(const std::string& fading = "300", const std::string& pause = "500",
                      const std::string& order = "1 4 7")
{
    return Argument("pulleys_order", order) + Argument("fading_time", fading) +
           Argument("after_completing_time", pause) + Argument("skip_casual_time", "1000") +
           Argument("skip_expert_time", "1000");
}

class BeltsTest : public PuzzleFixture<Belts> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        UseDemoData(); // the opaque pictures that take the clicks
    }
    Belts& Open(const std::string& objects = DemoObjects(), const std::string& arguments = Arguments())
    {
        Belts& belts = PuzzleFixture::Open("minigame_belts", objects, arguments);
        LoadSolidPictures();
        return belts;
    }
    bool ClickPulley(int n) { return Click(X(n), kPulleyY); }
    const Belts::SBelt& BeltNamed(const std::string& name)
    {
        for (int i = 0; i < m_Puzzle->GetBeltCount(); ++i) {
            if (m_Puzzle->GetBelt(i).Image == Object(name))
                return m_Puzzle->GetBelt(i);
        }
        ADD_FAILURE() << name;
        return m_Puzzle->GetStartBelt();
    }
    int CurrentPulley() const
    {
        for (int n = 1; n <= Belts::kPulleyCount; ++n) {
            if (m_Puzzle->GetPulley(n).Current)
                return n;
        }
        return 0;
    }
};

TEST(BeltNames, NumbersMatchWholeAtTheStartOrAfterAnUnderscore)
{
    const struct {
        const char* Name;
        const char* Key;
        bool Holds;
    } cases[] = {
        {"belt_1_4_clock_clock", "1_4_clock_clock", true},
        {"1_4_clock_clock", "1_4_clock_clock", true},
        {"belt_11_4_clock_clock", "1_4_clock_clock", false},
        {"belt_21_4_clock_clock", "1_4_clock_clock", false},
        {"belt_11_4_clock_clock_1_4_clock_clock", "1_4_clock_clock", true}, // the second place counts
        {"belt_win_1_4_clock_clock", "1_4_clock_clock", true},
        {"belt_1_4_clock_anticlock", "1_4_clock_clock", false},
        {"", "1_4_clock_clock", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Belts::NameHolds(c.Name, c.Key), c.Holds) << c.Name;
}

TEST_F(BeltsTest, BeltsMatchByTheFourRulesInRecordOrder)
{
    Open(Pulleys() + BeltPictures({"belt_start", "belt_finish", "belt_11_4_clock_clock", "belt_1_4_clock_clock",
                                   "belt_2_3_anticlock_anticlock", "belt_6_5_clock_clock", "belt_8_7_anticlock_anticlock"}),
         Arguments());
    const struct {
        int From, To;
        bool Clockwise;
        int Belt; // record index, -1 for none
        bool Direction;
    } cases[] = {
        {1, 4, true, 1, true},   // "1_4_clock_clock", not pulley 11's belt
        {11, 4, true, 0, true},  // pulley 11's own
        {2, 3, false, 2, false}, // "a_b_D_anticlock"
        {5, 6, false, 3, false}, // "b_a_clock_D'"
        {7, 8, true, 4, true},   // "b_a_anticlock_D'"
        {1, 4, false, -1, false},
        {4, 1, true, -1, false},
        {3, 2, false, -1, false},
    };
    EXPECT_EQ(m_Puzzle->GetBeltCount(), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
        const Belts::SBelt* belt = m_Puzzle->FindBelt(c.From, c.To, c.Clockwise);
        if (c.Belt < 0) {
            EXPECT_EQ(belt, nullptr);
            continue;
        }
        EXPECT_EQ(belt, &m_Puzzle->GetBelt(c.Belt));
        if (belt) {
            EXPECT_EQ(belt->Clockwise, c.Direction);
        }
    }
}

TEST_F(BeltsTest, MovesFromTheDemoLayoutSolveOnce)
{
    struct SMove {
        int Pulley; // 0: beside the pulleys
        bool Handled;
        bool Pending;
        int Current;
        int NextStep;
    };
    const SMove moves[] = {
        {0, false, false, 1, 1},
        {2, false, false, 1, 1}, // no belt from 1 to 2
        {4, true, false, 4, 2},
        {2, true, true, 2, 2},   // wrong: its belt stays pending
        {0, false, true, 2, 2},  // a click beside changes nothing
        {7, false, false, 4, 2}, // any pulley takes the belt back; only the wrong one's click is taken
        {2, true, true, 2, 2},
        {2, true, false, 4, 2},
    };
    Belts& belts = Open();
    EXPECT_EQ(belts.GetHintTarget(nullptr), Object("belt_start"));
    EXPECT_TRUE(belts.GetPulley(1).Chained);
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Pulley);
        EXPECT_EQ(move.Pulley ? ClickPulley(move.Pulley) : Click(500, 600), move.Handled);
        EXPECT_EQ(belts.IsPending(), move.Pending);
        EXPECT_EQ(CurrentPulley(), move.Current);
        EXPECT_EQ(belts.GetNextStep(), move.NextStep);
        EXPECT_EQ(Hidden("pulleys/" + std::to_string(move.Current) + "_glow"), move.Current == 1);
        Frame();
    }
    EXPECT_EQ(belts.GetStartBelt().Fade, Belts::FadingOut);
    EXPECT_TRUE(belts.GetPulley(4).Chained);
    EXPECT_FALSE(belts.GetPulley(2).Chained);
    EXPECT_TRUE(Hidden("pulleys/4"));
    EXPECT_FALSE(Hidden("pulleys/4_anim"));
    EXPECT_FALSE(Hidden("pulleys/2"));
    EXPECT_TRUE(belts.IsClockwise());
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"click03"});
    Frame(20); // every fade has run its 300 ms
    EXPECT_EQ(BeltNamed("belt_1_4_anticlock_clock").Fade, Belts::FadeShown);
    EXPECT_EQ(BeltNamed("belt_4_2_clock_clock").Fade, Belts::FadedOut);
    EXPECT_FLOAT_EQ(Object("belt_4_2_clock_clock")->GetOpacity(), 0.0f);
    EXPECT_EQ(belts.GetStartBelt().Fade, Belts::FadedOut);
    // A belt fully shown never matches again.
    EXPECT_EQ(belts.FindBelt(1, 4, false), nullptr);

    EXPECT_TRUE(ClickPulley(7));
    EXPECT_TRUE(belts.IsSolved());
    EXPECT_FALSE(belts.IsClockwise());
    EXPECT_TRUE(Hidden("pulleys/7_glow"));
    EXPECT_FALSE(Hidden("belt_finish"));
    EXPECT_EQ(belts.GetFinishBelt().Fade, Belts::FadingIn);
    EXPECT_FALSE(belts.IsSkipReady());
    EXPECT_TRUE(ClickPulley(2)); // solved: taken, nothing changes
    EXPECT_TRUE(Move(900, 700));
    EXPECT_EQ(CurrentPulley(), 7);
    Frame(31); // 496 ms of the 500 ms pause
    EXPECT_EQ(CompleteCalls(), 0);
    EXPECT_EQ(belts.GetFinishBelt().Fade, Belts::FadeShown);
    Frame();
    ExpectSolvedOnce();
}

// Nothing is saved: a continued game starts the chain again from the data's picture, and
// no belt, glow or turning clip of the saved game stays drawn.
TEST_F(BeltsTest, AContinuedGameStartsTheChainAgainFromTheDataPicture)
{
    // The demo's layout as its data starts it: only the start belt and the pulleys shown.
    Open(HiddenByData(DemoObjects(), {"<image id=\"belt_finish", "<image id=\"belt_1", "<image id=\"belt_4",
                                      "<image id=\"belt_fill", "<clip id=\""}));
    ASSERT_TRUE(Hidden("belt_4_2_clock_clock"));
    ClickPulley(4);
    ClickPulley(2); // wrong: its belt pending
    Frame(20);
    ASSERT_FALSE(Hidden("belt_4_2_clock_clock"));

    Belts& belts = Reload();
    LoadSolidPictures();
    EXPECT_EQ(CurrentPulley(), 1);
    EXPECT_FALSE(belts.IsPending());
    EXPECT_FALSE(Hidden("belt_start"));
    for (const char* belt : {"belt_finish", "belt_1_4_anticlock_clock", "belt_4_2_clock_clock", "belt_4_7_clock_anticlock"})
        EXPECT_TRUE(Hidden(belt)) << belt;
    for (int n = 1; n <= Belts::kPulleyCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Hidden("pulleys/" + std::to_string(n)));
        EXPECT_TRUE(Hidden("pulleys/" + std::to_string(n) + "_anim"));
        EXPECT_TRUE(Hidden("pulleys/" + std::to_string(n) + "_glow"));
    }
    EXPECT_TRUE(ClickPulley(4));
    EXPECT_TRUE(ClickPulley(7));
    EXPECT_TRUE(belts.IsSolved());
    Frame(32);
    EXPECT_TRUE(Hidden("belt_4_2_clock_clock"));
    ExpectSolvedOnce();
}

// The belt coming in at pulley 1 goes once a belt is laid from there and shows again
// when the chain is taken back to pulley 1 with nothing laid; a pulley out of reach
// leaves it, and a take-back past the first right step does not bring it back.
TEST_F(BeltsTest, TheIncomingBeltShowsWhileNoBeltLeavesTheStart)
{
    const struct {
        const char* Name;
        std::vector<int> Clicks;
        bool Shown;
    } cases[] = {
        {"nothing clicked", {}, true},
        {"a pulley out of reach", {7}, true},
        {"a wrong belt laid", {2}, false},
        {"a wrong belt taken back by its pulley", {2, 2}, true},
        {"a wrong belt taken back by a pulley out of reach", {2, 7}, true},
        {"a wrong belt taken back by the right pulley", {2, 4}, true}, // its click only takes back
        {"a wrong belt taken back, then the right one", {2, 2, 4}, false},
        {"the right belt, then a wrong one taken back", {4, 2, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Belts& belts = Open(Pulleys() + BeltPictures({"belt_start", "belt_finish", "belt_1_4_anticlock_clock",
                                                      "belt_1_2_anticlock_clock", "belt_4_2_clock_clock",
                                                      "belt_4_7_clock_anticlock"}));
        for (int pulley : c.Clicks) {
            ClickPulley(pulley);
            Frame(5); // half way through a fade: a take-back turns it
        }
        Frame(20); // every fade has run its 300 ms
        EXPECT_EQ(Hidden("belt_start"), !c.Shown);
        const Belts::EFade fade = belts.GetStartBelt().Fade;
        if (c.Shown) {
            EXPECT_TRUE(fade == Belts::Untouched || fade == Belts::FadeShown) << fade;
            EXPECT_NE(Object("belt_start")->GetOpacity(), 0.0f);
        } else {
            EXPECT_EQ(fade, Belts::FadedOut);
        }
        EXPECT_EQ(belts.GetHintTarget(nullptr), Object("belt_start"));
    }
}

TEST_F(BeltsTest, HandOverPulleysThatTakeABeltOrItsTakeBack)
{
    Open();
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    const struct {
        int Pulley;
        bool Hand;
    } start[] = {{4, true}, {2, false}, {1, false}, {0, false}};
    for (const auto& c : start) {
        SCOPED_TRACE(c.Pulley);
        cursors.SetCursor(kt::gui::CCursorManager::CursorPointer);
        EXPECT_EQ(c.Pulley ? Move(X(c.Pulley), kPulleyY) : Move(500, 600), c.Hand);
        EXPECT_EQ(cursors.GetCursor() == kt::gui::CCursorManager::CursorHand, c.Hand);
    }
    ClickPulley(4);
    ClickPulley(2);
    // Pending: only the wrong pulley, whose click takes it back.
    EXPECT_TRUE(Move(X(2), kPulleyY));
    EXPECT_FALSE(Move(X(7), kPulleyY));
}

TEST_F(BeltsTest, SkipShowsTheWinningBeltsAndCompletesAfterThePause)
{
    Belts& belts = Open(DemoObjects("belt_win_"));
    ClickPulley(4);
    ClickPulley(2);
    ClickPulley(4); // taken back: 4_2 fades out
    Frame(20);
    belts.Skip();
    EXPECT_TRUE(belts.IsSolved());
    EXPECT_EQ(BeltNamed("belt_win_1_4_anticlock_clock").Fade, Belts::FadeShown); // shown already
    EXPECT_EQ(BeltNamed("belt_win_4_7_clock_anticlock").Fade, Belts::FadingIn);
    EXPECT_FALSE(Hidden("belt_win_4_7_clock_anticlock"));
    EXPECT_EQ(BeltNamed("belt_4_2_clock_clock").Fade, Belts::FadedOut); // out already, stays out
    EXPECT_EQ(BeltNamed("belt_fill_1").Fade, Belts::Untouched);
    EXPECT_EQ(belts.GetStartBelt().Fade, Belts::FadedOut);
    EXPECT_EQ(belts.GetFinishBelt().Fade, Belts::FadingIn);
    for (int n : {1, 4, 7})
        EXPECT_TRUE(belts.GetPulley(n).Chained);
    EXPECT_FALSE(Hidden("pulleys/1")); // the chain's start keeps its picture
    // The rest of the solution turns; pulleys off it stay still.
    for (int n : {2, 7, 11}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Hidden("pulleys/" + std::to_string(n)), n == 7);
        EXPECT_TRUE(Hidden("pulleys/" + std::to_string(n) + "_glow"));
    }
    Frame(31);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    ExpectSolvedOnce();
}

// The picture a skip leaves is the one the solution leaves: the winning belts, only the
// solution's pulleys turning, and every belt faded out hidden, so that a continued game
// shows no belt again.
TEST_F(BeltsTest, ASkipLeavesThePictureOfTheSolvedChain)
{
    const auto finished = [this](const std::function<void()>& play) {
        // As the demo starts them: every belt but the start and every turning clip hidden.
        Open(HiddenByData(DemoObjects("belt_win_"), {"<image id=\"belt_finish", "<image id=\"belt_win",
                                                     "<image id=\"belt_4_2", "<image id=\"belt_fill", "<clip id"}));
        play();
        for (int frame = 0; frame < 200 && m_Play->Host.GetCreatedCount() > 0; ++frame)
            Frame();
        EXPECT_EQ(m_Play->Host.GetCreatedCount(), 0u);
        std::vector<std::string> shown;
        for (const std::string& look : Looks()) {
            if (look.find(" hidden") == std::string::npos)
                shown.push_back(look);
        }
        return shown;
    };
    const std::vector<std::string> solved = finished([this] {
        ClickPulley(4);
        ClickPulley(7);
    });
    const std::vector<std::string> skipped = finished([this] {
        ClickPulley(4);
        ClickPulley(2);
        ClickPulley(4); // taken back
        Frame(20);
        m_Puzzle->Skip();
    });
    EXPECT_EQ(skipped, solved);
    EXPECT_TRUE(Hidden("belt_start"));
    EXPECT_TRUE(Hidden("belt_4_2_clock_clock"));
    EXPECT_FALSE(Hidden("pulleys/7_anim"));
    EXPECT_TRUE(static_cast<qe::CClipObject*>(Object("pulleys/7_anim"))->IsPlaying());
    EXPECT_TRUE(Hidden("pulleys/2_anim"));
    EXPECT_FALSE(Hidden("pulleys/2"));
}

TEST_F(BeltsTest, TimesOfZeroFadeAndCompleteInOneFrame)
{
    Belts& belts = Open(DemoObjects(), Arguments("0", "0"));
    ClickPulley(4);
    Frame();
    EXPECT_EQ(BeltNamed("belt_1_4_anticlock_clock").Fade, Belts::FadeShown);
    EXPECT_FLOAT_EQ(Object("belt_1_4_anticlock_clock")->GetOpacity(), 1.0f);
    ClickPulley(7);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    EXPECT_TRUE(belts.IsSolved());
    ExpectSolvedOnce();
}

TEST_F(BeltsTest, BeltsPastThirtyFiveAndBadOrderEntriesAreLeftOutWithALogLine)
{
    kt::graphics::test::CLogCapture log;
    std::string objects = DemoObjects();
    for (int k = 33; k <= 36; ++k)
        objects += Picture("belt_fill_" + std::to_string(k));
    // Twelve entries: the twelfth names no pulley of the eleven, and its 1 starts none.
    Belts& belts = Open(objects, Arguments("300", "500", "1 4 x 2 3 5 6 8 9 10 11 1 7"));
    EXPECT_EQ(belts.GetBeltCount(), Belts::kBeltCount);
    EXPECT_TRUE(log.Contains("4 belts beyond the 35 it takes are left out"));
    EXPECT_TRUE(log.Contains("bad value 'x' for parameter 'pulleys_order'"));
    EXPECT_EQ(CurrentPulley(), 1);
    // The order runs past the pulleys: its last entry still ends it.
    EXPECT_TRUE(ClickPulley(4));
    EXPECT_EQ(belts.GetNextStep(), 2);
    EXPECT_TRUE(ClickPulley(7)); // not the next step: pending
    EXPECT_TRUE(belts.IsPending());
    EXPECT_FALSE(belts.IsSolved());
}

TEST_F(BeltsTest, AnOrderOfOnePulleyNeverReadsPastItsEnd)
{
    Belts& belts = Open(DemoObjects(), Arguments("300", "500", "1"));
    EXPECT_TRUE(ClickPulley(4)); // no next step: the belt is pending
    EXPECT_TRUE(belts.IsPending());
    EXPECT_FALSE(belts.IsSolved());
}

TEST_F(BeltsTest, TheChainStartsWhereTheOrderHoldsAOne)
{
    kt::graphics::test::CLogCapture log;
    Open(DemoObjects(), Arguments("300", "500", "4 1 7"));
    EXPECT_EQ(CurrentPulley(), 2);
    EXPECT_TRUE(log.Contains("'pulleys_order' does not start at pulley 1"));
}

// Without a skip, an order that leaves nothing to solve keeps it closed, for the quest
// tool's reason (the same reading).
TEST_F(BeltsTest, AnOrderThatLeavesNothingToSolveKeepsItClosed)
{
    const struct {
        std::string Arguments;
        std::string Why;
    } cases[] = {
        {Argument("pulleys_order", "1 x 7"),
         "bad value 'x' for parameter 'pulleys_order' (\"1 x 7\"), where it reads a whole number 1 to 11"},
        {Argument("pulleys_order", "1 4 7") + Argument("pulleys_order", "4 7"),
         "its \"pulleys_order\" \"4 7\" holds no 1 among its first 11 places, so the chain starts at no pulley"},
        {Argument("fading_time", "300"), "its \"pulleys_order\" \"\" is no list of pulleys 1 to 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        ExpectKeptClosed("minigame_belts", DemoObjects(), c.Arguments, c.Why);
    }
}

TEST_F(BeltsTest, SkipWhileABeltFadesTakesNoInputAndEndsEveryFade)
{
    Open(DemoObjects(), Arguments("300", "100")); // a pause shorter than a fade
    ChargeSkip(1000);
    ClickPulley(4);
    ClickPulley(2);
    Frame(5);
    ExpectSkipTakesNoInput();
}

} // namespace
} // namespace game::test
