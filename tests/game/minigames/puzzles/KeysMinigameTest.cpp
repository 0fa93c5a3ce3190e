/*
 * Plays CKeysMinigame on a built scene of a six-place wheel, its blue and red lights and two lock
 * clips, with the clock driven by hand. The tests click a place, then step frames from one puzzle
 * state to the next and check the time, wheel angle, key places, sounds and completion. A right
 * key runs through light, turn, fade and clip to solved; a wrong one goes on to fade back and
 * waits again with its light red. Other tests cover the skip and data in which no key wins. The
 * fixture's helpers rely on a puzzle that Keys() has already opened.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/KeysMinigame.h"
#include "qe/objects/ClipObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <cmath>

namespace game::test {
namespace {

// Wheel position p's area is 80 x 80 at (100 p, 100).
std::string KeysObjects()
{
    std::string areas;
    std::string lights;
    // Key k has a blue and a red group with one picture per wheel position, so "blue_3/3" is key
    // 3's light at position 3 and "red_1/6" is key 1's red light once it stands at position 6.
    for (int k = 1; k <= 6; ++k) {
        areas += Polygon(std::to_string(k), 100 * k, 100, 80, 80);
        std::string blue;
        std::string red;
        for (int p = 1; p <= 6; ++p) {
            blue += Picture(std::to_string(p));
            red += Picture(std::to_string(p));
        }
        lights += Group("blue_" + std::to_string(k), blue) + Group("red_" + std::to_string(k), red);
    }
    return Group("areas", areas) + lights + Picture("keys") + Clip("clip_open") + Clip("clip_close");
}

std::string KeysArguments(const std::string& winKey = "3")
{
    // Each step lasts 200 ms, which is ten of the 20 ms frames RunState uses, so the measured
    // times come out exact.
    return Argument("win_key", winKey) + Argument("moving_time", "200") + Argument("light_fading_in_time", "200") +
           Argument("keys_fading_time", "200") + Argument("close_clip_time", "200") +
           Argument("open_clip_time", "200") + Argument("skip_casual_time", "1000");
}

// A sixth of a full turn in radians, the angle between neighbouring wheel positions.
constexpr float kSixth = 1.0471975f;

class KeysTest : public PuzzleFixture<CKeysMinigame> {
protected:
    CKeysMinigame& Keys(const std::string& arguments = KeysArguments())
    {
        return Open("minigame_keys", KeysObjects(), arguments);
    }
    // Clicks the middle of the position's area: position 3 covers x 300 to 380 and y 100 to 180,
    // so the click lands on (340, 140). It takes a place on the wheel, not a key number; the two
    // differ once the wheel has turned.
    bool Pick(int position) { return Click(100 * position + 40, 140); }
    // Frames of 20 ms until the state changes from the one it is in; the time it took.
    int RunState()
    {
        const CKeysMinigame::EState state = m_Puzzle->GetState();
        int ms = 0;
        // The 10000 ms limit ends the loop for a state that never changes, so the caller's check
        // fails instead of the test hanging.
        while (m_Puzzle->GetState() == state && ms < 10000) {
            Frame(1, 20);
            ms += 20;
        }
        return ms;
    }
    float WheelAngle() { return Object("keys")->GetAngle(); }
};

TEST_F(KeysTest, TheRightKeyOpensTheLockOnce)
{
    CKeysMinigame& keys = Keys();
    EXPECT_EQ(keys.GetHintTarget(nullptr), Object("keys"));
    EXPECT_TRUE(Hidden("clip_open"));
    EXPECT_TRUE(Hidden("blue_3/3"));
    EXPECT_FALSE(Pick(3)); // the scene sees the pick too
    EXPECT_FALSE(Hidden("blue_3/3"));
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateLightIn);
    // 100 of the light's 200 ms, hence half opacity here and 100 ms left for the next RunState.
    Frame(5, 20);
    EXPECT_FLOAT_EQ(Object("blue_3/3")->GetOpacity(), 0.5f);
    EXPECT_EQ(RunState(), 100);
    EXPECT_EQ(keys.GetTurnDuration(), 600); // three sixths
    // 300 of the turn's 600 ms: half of the three sixths, about 1.57 radians.
    Frame(15, 20);
    EXPECT_NEAR(WheelAngle(), 0.5f * (6.2831855f - 3 * kSixth), 1e-4f);
    EXPECT_EQ(RunState(), 300);
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateFadeToClip);
    EXPECT_NEAR(WheelAngle(), 3.1415927f, 1e-4f);
    // Every key moves on by the same three places and wraps after 6: key 3 comes to 6, and key 4
    // goes to 7, which is 1.
    EXPECT_EQ(keys.GetKey(3).Position, 6);
    EXPECT_EQ(keys.GetKey(4).Position, 1);
    EXPECT_FALSE(Hidden("clip_open"));
    EXPECT_EQ(RunState(), 200);
    EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object("clip_open"))->IsPlaying());
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"open_lock"});
    // The clip has only started here; completion must wait until it has run its 200 ms.
    EXPECT_EQ(CompleteCalls(), 0);
    EXPECT_EQ(RunState(), 200);
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateSolved);
    ExpectSolvedOnce();
}

TEST_F(KeysTest, TheWheelTurnsThePickedKeyToTheLock)
{
    for (int position = 1; position <= 6; ++position) {
        SCOPED_TRACE(position);
        CKeysMinigame& keys = Keys();
        Pick(position);
        RunState();
        // The lock is at position 6, so position 2 has four sixths to go: 800 ms and an angle of
        // about 4.19. Position 6 has none, yet its turn still lasts as long as one sixth.
        const int sixths = 6 - position;
        const int duration = keys.GetTurnDuration();
        EXPECT_EQ(duration, (sixths == 0 ? 1 : sixths) * 200);
        EXPECT_EQ(RunState(), duration);
        const float turn = 6.2831855f - static_cast<float>(position) * kSixth;
        EXPECT_NEAR(WheelAngle(), turn, 1e-4f);
        EXPECT_EQ(keys.GetKey(position).Position, 6);
        // Drops this round's play, so the next position starts from an unturned wheel.
        m_Play.reset();
    }
}

TEST_F(KeysTest, AWrongKeyTurnsRedAndItsLightFollowsIt)
{
    CKeysMinigame& keys = Keys();
    // Key 1 is not the winning key 3. It travels five sixths to the lock, which takes key 3 from
    // position 3 to 8, that is 2.
    Pick(1);
    for (int i = 0; i < 4; ++i)
        RunState(); // light, turn, fade to the clip, the clip
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateFadeBack);
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>{"close_lock"});
    RunState();
    EXPECT_TRUE(Hidden("clip_close"));
    EXPECT_FLOAT_EQ(Object("keys")->GetOpacity(), 1.0f);
    RunState();
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateWaiting);
    EXPECT_TRUE(keys.GetKey(1).IsRed);
    EXPECT_EQ(keys.GetKey(1).Position, 6);
    EXPECT_FALSE(Hidden("red_1/6"));
    EXPECT_FLOAT_EQ(Object("red_1/6")->GetOpacity(), 1.0f);
    // A red key takes neither picks nor the hand.
    EXPECT_FALSE(Move(640, 140));
    Pick(6);
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateWaiting);
    // Key 3 now stands at position 2; the red light goes round with key 1.
    EXPECT_EQ(keys.GetKey(3).Position, 2);
    EXPECT_TRUE(Move(240, 140));
    // Key 3 goes four sixths from position 2 to the lock, and key 1 moves from 6 to 10, that is 4.
    // Its red picture for position 6 must therefore fade out.
    Pick(2);
    RunState();
    RunState();
    EXPECT_EQ(keys.GetKey(1).Position, 4);
    EXPECT_FLOAT_EQ(Object("red_1/6")->GetOpacity(), 0.0f);
    // The fade to the clip and the clip itself; the light and the turn were the two runs before.
    for (int i = 0; i < 2; ++i)
        RunState();
    EXPECT_EQ(m_Play->Sounds, (std::vector<std::string>{"close_lock", "open_lock"}));
    ExpectSolvedOnce();
}

TEST_F(KeysTest, SkipOpensTheLock)
{
    CKeysMinigame& keys = Keys();
    // The skip goes straight to the fade: no key is lit and the wheel does not turn before the
    // clip plays.
    keys.Skip();
    EXPECT_FALSE(Hidden("clip_open"));
    EXPECT_EQ(RunState(), 200);
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateClip);
    EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object("clip_open"))->IsPlaying());
    EXPECT_FLOAT_EQ(Object("keys")->GetOpacity(), 0.0f);
    EXPECT_EQ(RunState(), 200);
    ExpectSolvedOnce();
}

TEST_F(KeysTest, WithoutAWinningKeyOnlyTheSkipOpens)
{
    // Two numbers just outside 1 to 6 and a word that is no number: each leaves all six keys
    // without a win, but the skip time in the arguments still lets the puzzle open.
    for (const char* winKey : {"0", "7", "three"}) {
        SCOPED_TRACE(winKey);
        kt::graphics::test::CLogCapture log;
        CKeysMinigame& keys = Keys(KeysArguments(winKey));
        EXPECT_TRUE(log.Contains("no key opens the lock, only a skip solves it")) << log.Text();
        for (int k = 1; k <= 6; ++k)
            EXPECT_FALSE(keys.GetKey(k).Wins);
        m_Play.reset();
    }
    // Without a skip it is never opened: the reasons are the quest tool's, from the same
    // reading, and a later "win_key" is the one played.
    ExpectKeptClosed("minigame_keys", KeysObjects(), Argument("win_key", "3") + Argument("win_key", "7"),
                     "its \"win_key\" \"7\" is no key 1 to 6 on the wheel, so no key opens the lock");
    ExpectKeptClosed("minigame_keys", KeysObjects(), Argument("win_key", "three"),
                     "bad value 'three' for parameter 'win_key', where it reads a whole number");
    // Times of 0: every step ends at once.
    CKeysMinigame& keys = Keys(Argument("win_key", "6"));
    // Key 6 already stands at the lock, but the turn is still a state of its own and uses up a
    // frame.
    Pick(6);
    Frame(4); // the light, the turn, the fade and the clip: a frame each
    EXPECT_EQ(keys.GetState(), CKeysMinigame::StateSolved);
    ExpectSolvedOnce();
}

TEST_F(KeysTest, AWrongKeyHoldsTheSkipBackAndTheSkipTakesNoInput)
{
    Keys();
    ChargeSkip(1000);
    // A wrong key, so the move cannot solve the puzzle; 60 ms later its light is still coming in
    // when the skip is tried.
    Pick(1);
    Frame(3, 20);
    ExpectSkipHeldBackTillTheMoveEnds();
}

} // namespace
} // namespace game::test
