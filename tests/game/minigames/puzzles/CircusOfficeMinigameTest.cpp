#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/CircusOfficeMinigame.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <filesystem>

namespace game::test {
namespace {

// Slot k (1-3) at (X(k), 400), its area 120 x 120 around it. The videos name a file of
// the test's folder: "video/pane.webm" when copied there (one second), else nothing, so
// that each ends at the first frame.
int X(int k)
{
    return 300 * k;
}
constexpr int kSlotY = 400;

std::string Video(const std::string& id, const std::string& guid, const std::string& file)
{
    return "<video id=\"" + id + "\" guid=\"" + guid + "\" video_id=\"" + file +
           "\" animation_flags=\"0\" color=\"#\" offset=\"512 300\" size=\"160 120\"/>";
}

std::string OfficeObjects(int checkMarks, const std::string& videoFile = "video/none.webm")
{
    std::string objects, thimbles;
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        objects += Polygon("slot_" + n, X(k) - 60, kSlotY - 60, 120, 120);
        objects += Video("video_open_" + n, "gVo" + n, videoFile);
        thimbles += PictureAt("thimble_" + n, X(k), kSlotY);
    }
    for (int k = 1; k <= checkMarks; ++k)
        objects += PictureAt("check" + std::to_string(k), 40 * k, 40);
    return objects + Group("thimbles", thimbles) + PictureAt("ball", 0, 0) + PictureAt("thimble_down", 600, kSlotY) +
           Video("video_cover", "gVc", videoFile) + Video("video_shuffle_l", "gVl", videoFile) +
           Video("video_shuffle_r", "gVr", videoFile);
}

std::string OfficeArguments(int guesses, int shuffles, int fading = 300)
{
    return Argument("slot_1_pos", "300 420") + Argument("slot_2_pos", "600 420") + Argument("slot_3_pos", "900 420") +
           Argument("need_guess_count", std::to_string(guesses)) + Argument("shuffle_count", std::to_string(shuffles)) +
           Argument("fading_time", std::to_string(fading));
}

// Where the swaps take a ball that starts in the middle, drawn from the seeded sequence.
int BallAfter(uint32_t seed, int shuffles)
{
    SeedMinigameRandom(seed);
    int slot = CCircusOfficeMinigame::kHomeSlot;
    for (int n = 0; n < std::max(1, shuffles); ++n) {
        const int r = MinigameRandom() % 2;
        if (slot == r)
            slot = r + 1;
        else if (slot == r + 1)
            slot = r;
    }
    return slot;
}

// The first seed whose turn of shuffles ends with the ball at home (or away from it).
uint32_t SeedEndingAt(bool home, int shuffles)
{
    uint32_t seed = 1;
    while ((BallAfter(seed, shuffles) == CCircusOfficeMinigame::kHomeSlot) != home)
        ++seed;
    return seed;
}

class CircusOfficeTest : public PuzzleFixture<CCircusOfficeMinigame> {
protected:
    CCircusOfficeMinigame& Office(int guesses, int shuffles, uint32_t seed = 1, int fading = 300)
    {
        CCircusOfficeMinigame& office =
            Open("minigame_circus_office", OfficeObjects(guesses), OfficeArguments(guesses, shuffles, fading));
        SeedMinigameRandom(seed);
        return office;
    }
    float Opacity(const std::string& path)
    {
        auto* image = dynamic_cast<qe::CImageObject*>(Object(path));
        EXPECT_NE(image, nullptr) << path;
        return image ? image->GetOpacity() : -1.0f;
    }
    // Frames of the clock, the host and the scene, whose videos end there.
    void Step(int frames = 1, int ms = 16)
    {
        for (int i = 0; i < frames; ++i) {
            Frame(1, ms);
            Scene("puzzle")->Update();
        }
    }
    // A click anywhere covers the ball; the videos that end at once run the turn's
    // shuffles out, one a frame.
    void Turn()
    {
        Click(20, 700);
        for (int frame = 0; frame < 20 && m_Puzzle->GetState() != CCircusOfficeMinigame::StateGuessing; ++frame)
            Step();
        ASSERT_EQ(m_Puzzle->GetState(), CCircusOfficeMinigame::StateGuessing);
    }
    // The pick of slot (0-2), its open video run out.
    void Pick(int slot)
    {
        EXPECT_FALSE(Click(X(slot + 1), kSlotY)); // never reported as taken
        EXPECT_EQ(m_Puzzle->GetState(), CCircusOfficeMinigame::StateOpening);
        Step(2);
    }
    std::vector<std::string> Shuffles(int n)
    {
        std::vector<std::string> sounds{"cover"};
        sounds.insert(sounds.end(), static_cast<size_t>(n), "shuffle");
        return sounds;
    }
};

TEST_F(CircusOfficeTest, SeededShufflesHideTheBallWhereTheSwapsTookIt)
{
    const struct {
        uint32_t Seed;
        int ShuffleCount;
        int Shuffles; // a count of 0 still shuffles once
    } table[] = {{1, 1, 1}, {2, 1, 1}, {7, 0, 1}, {3, 4, 4}, {11, 5, 5}, {12, 5, 5}};
    for (const auto& row : table) {
        SCOPED_TRACE("seed " + std::to_string(row.Seed) + ", shuffle_count " + std::to_string(row.ShuffleCount));
        const int expected = BallAfter(row.Seed, row.ShuffleCount);
        CCircusOfficeMinigame& office = Office(1, row.ShuffleCount, row.Seed);
        EXPECT_EQ(Opacity("thimbles/thimble_2"), 1.0f);
        EXPECT_EQ(Opacity("thimbles/thimble_1"), 0.0f);
        EXPECT_EQ(Opacity("thimble_down"), 0.0f);
        EXPECT_EQ(Opacity("check1"), 0.0f);
        Turn();
        EXPECT_EQ(office.GetBallSlot(), expected);
        EXPECT_EQ(m_Play->Sounds, Shuffles(row.Shuffles));
        EXPECT_EQ(Opacity("thimbles/thimble_2"), 0.0f); // lifted by the cover
        EXPECT_EQ(Opacity("thimble_down"), 1.0f);
        EXPECT_EQ(Opacity("ball"), 1.0f);
        EXPECT_EQ(Object("ball")->GetPosition().X, 300.0f * static_cast<float>(expected + 1));
        EXPECT_EQ(Object("ball")->GetPosition().Y, 420.0f);
        m_Play->Sounds.clear();
    }
}

TEST_F(CircusOfficeTest, TwoRightGuessesLightBothMarksAndSolveOnce)
{
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "the first ball at home" : "the first ball away");
        CompleteCalls() = 0;
        CCircusOfficeMinigame& office = Office(2, 2, SeedEndingAt(home, 2));
        EXPECT_EQ(office.GetHintTarget("any"), Object("slot_1"));
        Turn();
        const int first = office.GetBallSlot();
        EXPECT_EQ(first == CCircusOfficeMinigame::kHomeSlot, home);
        Pick(first);
        EXPECT_EQ(office.GetCorrectGuesses(), 1);
        EXPECT_EQ(Opacity("check1"), 1.0f);
        EXPECT_EQ(Opacity("check2"), 0.0f);
        EXPECT_EQ(Opacity("thimbles/thimble_" + std::to_string(first + 1)), 1.0f);
        if (home) {
            EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateReady);
        } else {
            EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateReturning);
            Click(20, 700);
            Frame(20); // 320 ms: the ball back in the middle
            EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateReady);
        }
        EXPECT_EQ(office.GetBallSlot(), CCircusOfficeMinigame::kHomeSlot);
        Turn();
        EXPECT_EQ(CompleteCalls(), 0);
        Pick(office.GetBallSlot());
        EXPECT_EQ(Opacity("check2"), 1.0f);
        EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateSolved);
        EXPECT_FALSE(Click(X(2), kSlotY)); // nothing more
        EXPECT_TRUE(Move(X(2), kSlotY));   // moves are taken, and do nothing
        ExpectSolvedOnce();
    }
}

TEST_F(CircusOfficeTest, AWrongGuessLightsNothingAndTheNextClickFadesTheBallHome)
{
    CCircusOfficeMinigame& office = Office(1, 1, SeedEndingAt(false, 1));
    Turn();
    const int ball = office.GetBallSlot();
    const int wrong = ball == 0 ? 2 : 0;
    EXPECT_TRUE(Move(X(wrong + 1), kSlotY)); // the hand over a slot
    EXPECT_EQ(kt::gui::CCursorManager::Instance().GetCursor(), kt::gui::CCursorManager::CursorHand);
    EXPECT_FALSE(Move(X(1) + 150, kSlotY)); // between the slots
    Pick(wrong);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateReturning);
    EXPECT_EQ(office.GetCorrectGuesses(), 0);
    EXPECT_EQ(Opacity("check1"), 0.0f);
    Frame(5); // nothing moves before the click
    EXPECT_EQ(office.GetBallSlot(), ball);
    EXPECT_EQ(Opacity("ball"), 1.0f);
    Click(20, 700);
    EXPECT_EQ(office.GetBallSlot(), CCircusOfficeMinigame::kHomeSlot);
    EXPECT_EQ(Object("ball")->GetPosition().X, 600.0f);
    Click(20, 700); // a return already running takes no second click
    Frame(10);      // 160 ms of 300
    const float t = 160.0f / 300.0f;
    EXPECT_NEAR(Opacity("ball"), t, 1e-4);
    EXPECT_NEAR(Opacity("thimbles/thimble_2"), t, 1e-4);
    EXPECT_NEAR(Opacity("thimbles/thimble_" + std::to_string(wrong + 1)), 1.0f - t, 1e-4);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateReturning);
    Frame(9);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateReady);
    EXPECT_EQ(Opacity("thimbles/thimble_2"), 1.0f);
    EXPECT_EQ(Opacity("check1"), 0.0f);
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(CircusOfficeTest, ClicksWhileCoveringOrOpeningDoNothing)
{
    CCircusOfficeMinigame& office = Office(1, 1, SeedEndingAt(false, 1));
    Click(20, 700);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateCovering);
    Click(X(1), kSlotY);
    EXPECT_FALSE(Move(X(1), kSlotY)); // no hand before the guess
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateCovering);
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"cover"});
    Step(3);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateGuessing);
    Click(X(office.GetBallSlot() + 1), kSlotY);
    Click(X(2), kSlotY); // the opening takes no other pick
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"cover", "shuffle", "cover"}));
    Step(2);
    EXPECT_EQ(CompleteCalls(), 1);
}

// The fade of a check mark lasts longer than its (absent) video: counted, it shows whole.
TEST_F(CircusOfficeTest, ACountedCheckMarkShowsWholeHoweverShortItsVideo)
{
    Office(2, 1, SeedEndingAt(false, 1), 5000);
    Turn();
    Pick(m_Puzzle->GetBallSlot());
    EXPECT_EQ(Opacity("check1"), 1.0f);
    EXPECT_EQ(Opacity("check2"), 0.0f);
}

TEST_F(CircusOfficeTest, ATimeOfZeroReturnsTheBallInOneFrame)
{
    CCircusOfficeMinigame& office = Office(1, 1, SeedEndingAt(false, 1), 0);
    Turn();
    Pick(office.GetBallSlot() == 0 ? 2 : 0);
    Click(20, 700);
    Frame();
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateReady);
    EXPECT_EQ(Opacity("ball"), 1.0f);
}

TEST_F(CircusOfficeTest, BallPositionsNeedTheirTwoFollowersAndTwoNumbers)
{
    const struct {
        std::string Arguments;
        float X1, X2, X3;
        const char* Logged;
    } table[] = {
        // Too few parameters after the first: refused whole, the rest still read.
        {Argument("need_guess_count", "1") + Argument("slot_1_pos", "300 420") + Argument("slot_2_pos", "600 420"), 0,
         0, 0, "'slot_1_pos' needs two more parameters after it"},
        {Argument("slot_1_pos", "300 420") + Argument("a", "600") + Argument("b", "900 420") +
             Argument("need_guess_count", "1"),
         300, 0, 900, "'a' must be a position"},
        {Argument("slot_1_pos", "300 420") + Argument("a", "x 1") + Argument("b", "900 420 7") +
             Argument("need_guess_count", "1"),
         300, 0, 0, "'b' must be a position"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.Arguments);
        kt::graphics::test::CLogCapture log;
        CCircusOfficeMinigame& office = Open("minigame_circus_office", OfficeObjects(1), row.Arguments);
        EXPECT_EQ(office.GetSlot(0).Ball.X, row.X1);
        EXPECT_EQ(office.GetSlot(1).Ball.X, row.X2);
        EXPECT_EQ(office.GetSlot(2).Ball.X, row.X3);
        EXPECT_EQ(office.GetGuessesNeeded(), 1);
        EXPECT_TRUE(log.Contains(row.Logged));
    }
}

// The count of guesses is read as the quest tool reads it, the last one given: one it
// cannot read keeps it closed without a skip; the check marks bound are the last count's.
TEST_F(CircusOfficeTest, TheGuessCountIsReadAsTheQuestToolReadsIt)
{
    for (const char* count : {"x", "1001", "-1"}) {
        SCOPED_TRACE(count);
        ExpectKeptClosed("minigame_circus_office", OfficeObjects(1), Argument("need_guess_count", count),
                         std::string("bad value '") + count +
                             "' for parameter 'need_guess_count', where it reads a whole number 0 to 1000");
    }
    CCircusOfficeMinigame& office = Open("minigame_circus_office", OfficeObjects(1),
                                         Argument("need_guess_count", "2") + Argument("need_guess_count", "1"));
    EXPECT_EQ(office.GetGuessesNeeded(), 1);
}

TEST_F(CircusOfficeTest, SkipSolvesAtOnce)
{
    CCircusOfficeMinigame& office = Office(3, 1);
    Turn();
    office.Skip();
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateSolved);
    ExpectSolvedOnce();
}

// A skip while the ball fades home ends that fade: every picture at its final opacity.
TEST_F(CircusOfficeTest, SkipDuringTheBallsReturnEndsItsFade)
{
    CCircusOfficeMinigame& office = Office(1, 1, SeedEndingAt(false, 1));
    Turn();
    const int wrong = office.GetBallSlot() == 0 ? 2 : 0;
    Pick(wrong);
    Click(20, 700);
    Frame(5);
    ASSERT_GT(Opacity("ball"), 0.0f);
    ASSERT_LT(Opacity("ball"), 1.0f);
    office.Skip();
    Frame(3);
    EXPECT_EQ(Opacity("ball"), 1.0f);
    EXPECT_EQ(Opacity("thimbles/thimble_2"), 1.0f);
    EXPECT_EQ(Opacity("thimbles/thimble_" + std::to_string(wrong + 1)), 0.0f);
    ExpectSolvedOnce();
}

// The demo's one-second video: the cover and the shuffle play out before the guess.
TEST_F(CircusOfficeTest, TheVideosPlayOutBeforeTheGuess)
{
    const std::string from = std::string(kt::test::BuildDir()) + "/video/quest/pane.webm";
    if (!std::filesystem::exists(from))
        GTEST_SKIP() << "no demo videos (ffmpeg missing at build time)";
    std::filesystem::create_directories(m_Folder.Path() / "video");
    std::filesystem::copy_file(from, m_Folder.Path() / "video/pane.webm");
    CCircusOfficeMinigame& office =
        Open("minigame_circus_office", OfficeObjects(1, "video/pane.webm"), OfficeArguments(1, 1));
    SeedMinigameRandom(SeedEndingAt(false, 1));
    Click(20, 700);
    auto run = [&](int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 20) {
            Frame(1, 20);
            Scene("puzzle")->Update();
        }
    };
    run(500);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateCovering);
    run(700);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateShuffling);
    run(1000);
    ASSERT_EQ(office.GetState(), CCircusOfficeMinigame::StateGuessing);
    Click(X(office.GetBallSlot() + 1), kSlotY);
    run(200); // the mark fades in while the open video plays
    EXPECT_NEAR(Opacity("check1"), 200.0f / 300.0f, 0.1f);
    EXPECT_EQ(office.GetState(), CCircusOfficeMinigame::StateOpening);
    run(1000);
    ExpectSolvedOnce();
}

TEST_F(CircusOfficeTest, ShufflingHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Open("minigame_circus_office", OfficeObjects(3), OfficeArguments(3, 1) + Argument("skip_casual_time", "1000"));
    SeedMinigameRandom(1);
    ChargeSkip(1000);
    Click(20, 700);
    EXPECT_FALSE(m_Puzzle->IsSkipReady());
    for (int frame = 0; frame < 20 && !m_Puzzle->IsSkipReady(); ++frame)
        Step();
    ASSERT_TRUE(m_Puzzle->IsSkipReady());
    ExpectSkipTakesNoInput();
}

} // namespace
} // namespace game::test
