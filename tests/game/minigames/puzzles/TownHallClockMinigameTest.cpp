/*
 * Checks the clock puzzle in which catches are released, doors opened and two hands stepped
 * between open doors until each stands at its winning hour. The puzzle lives in its own scene and
 * copies the state of its doors to a parent scene, so Clock opens both with matching groups, and
 * the Hall helpers read the parent's side. At most two doors stay open, and a third closes the one
 * opened first. Doors are numbered 1 to 12 in clicks and pictures, while hand positions and
 * getters run from 0 to 11, so position 0 is door 1.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/TownHallClockMinigame.h"

namespace game::test {
namespace {

// One hour on the dial, a twelfth of a full turn, in radians.
constexpr float kHour = 3.1415927f / 6.0f;

// Door k's catch centred on (70 k, 100), its pictures on (70 k, 200), each 40 x 40;
// guids by scene, group and door.
std::string DoorGroups(const std::string& scene, bool withCatches)
{
    std::string catches, open, closed;
    for (int k = 1; k <= 12; ++k) {
        const std::string name = std::to_string(k);
        const std::string guid = scene + name;
        catches += SolidPicture(name, 70 * k, 100, 40, 40, "c" + guid);
        open += SolidPicture(name, 70 * k, 200, 40, 40, "o" + guid);
        closed += SolidPicture(name, 70 * k, 200, 40, 40, "x" + guid);
    }
    auto group = [&scene](const std::string& id, const std::string& children) {
        return "<group id=\"" + id + "\" guid=\"" + scene + id + "\">" + children + "</group>";
    };
    return (withCatches ? group("catch", catches) : "") + group("clock_open", open) + group("clock_closed", closed);
}

// The four hours count from 0. A parent name that is not in the level is allowed, and one test
// relies on that.
std::string ClockArguments(int small, int smallWin, int big, int bigWin, const std::string& parent = "hall")
{
    return Argument("small_position", std::to_string(small)) + Argument("small_win_position", std::to_string(smallWin)) +
           Argument("big_position", std::to_string(big)) + Argument("big_win_position", std::to_string(bigWin)) +
           Argument("fading_time", "200") + Argument("arrow_rotating_time", "300") +
           Argument("skip_rotating_time", "400") + Argument("after_skip_time", "100") +
           Argument("parent_scene", parent);
}

class TownHallClockTest : public PuzzleFixture<CTownHallClockMinigame> {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        UseDemoData(); // the opaque pictures the catches and doors are hit by
    }
    CTownHallClockMinigame& Clock(const std::string& arguments)
    {
        CTownHallClockMinigame& clock =
            Open("minigame_town_hall", DoorGroups("p", true) + Picture("arrow_small") + Picture("arrow_big"),
                 arguments, DoorGroups("h", false));
        LoadSolidPictures();
        return clock;
    }
    bool ClickCatch(int k) { return Click(70 * k, 100); }
    bool ClickDoor(int k) { return Click(70 * k, 200); }
    // Returns -2 when the group is missing, a value apart from the -1 that an untouched picture
    // reports, so a broken setup cannot pass for a door left alone.
    float HallOpacity(const char* group, int k)
    {
        qe::CSceneObject* object = Scene("hall")->FindObject(group);
        auto* pictures = dynamic_cast<qe::CGroupObject*>(object);
        return pictures ? pictures->FindChild(std::to_string(k).c_str())->GetOpacity() : -2.0f;
    }
    // A missing group gives false, the same answer as a visible picture.
    bool HallHidden(const char* group, int k)
    {
        auto* pictures = dynamic_cast<qe::CGroupObject*>(Scene("hall")->FindObject(group));
        return pictures && pictures->FindChild(std::to_string(k).c_str())->HasStateFlags(qe::CSceneObject::StateHidden);
    }
    float Angle(const char* hand) { return Object(hand)->GetAngle(); }
};

TEST_F(TownHallClockTest, CatchesDoorsAndOneStepSolveOnce)
{
    struct SMove {
        bool Catch;
        int Door;
        bool Taken;
        const char* Sound; // the last sound after the move
    };
    const SMove moves[] = {
        {true, 1, true, "click03"}, {true, 2, true, "click03"}, {false, 1, true, "put2"}, {false, 2, true, "put2"},
    };
    // The big hand already stands on its winning hour and the small one is a single step short, so
    // one step solves the clock.
    CTownHallClockMinigame& clock = Clock(ClockArguments(0, 1, 2, 2));
    EXPECT_EQ(clock.GetHintTarget(nullptr), Object("arrow_small"));
    EXPECT_TRUE(Hidden("clock_open/1"));
    EXPECT_FALSE(ClickDoor(1)); // still latched: the door takes no click
    EXPECT_TRUE(Move(70, 100));
    for (const SMove& move : moves) {
        SCOPED_TRACE(move.Door);
        EXPECT_EQ(move.Catch ? ClickCatch(move.Door) : ClickDoor(move.Door), move.Taken);
        EXPECT_EQ(m_Play->Sounds.back(), move.Sound);
        Frame(13); // past the door's fade
    }
    // A released catch has made a quarter turn.
    EXPECT_NEAR(Object("catch/1")->GetAngle(), 1.5707964f, 1e-6);
    EXPECT_EQ(clock.GetOpenDoors(), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(Object("clock_open/2")->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(HallOpacity("clock_open", 2), 1.0f); // the parent scene shows it too
    EXPECT_FLOAT_EQ(HallOpacity("clock_closed", 2), 0.0f);
    EXPECT_TRUE(Move(70, 200)); // the small hand can step from door 1
    // Opening a door returns true, but a click that steps a hand returns false, so the phase shows
    // that it was taken.
    EXPECT_FALSE(ClickDoor(1));
    EXPECT_EQ(clock.GetPhase(), CTownHallClockMinigame::PhaseStepNext);
    // The position changes at the click; only the picture needs the 300 ms to follow.
    EXPECT_EQ(clock.GetSmallHand().Position, 1);
    EXPECT_FALSE(ClickCatch(3)); // not while the hand turns
    Frame(10);
    // 160 of 300 ms. A step to the next hour lowers the angle, hence the minus sign.
    EXPECT_NEAR(Angle("arrow_small"), -kHour * 160.0f / 300.0f, 1e-5);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame(9);
    EXPECT_NEAR(Angle("arrow_small"), -kHour, 1e-5);
    EXPECT_EQ(clock.GetPhase(), CTownHallClockMinigame::PhaseDone);
    ExpectSolvedOnce();
}

// A save keeps hidden bits and no opacity: the doors a solved clock leaves open stay open
// in the parent scene of a continued game, and a door closed again stays closed.
TEST_F(TownHallClockTest, TheDoorsOfASolvedClockStayAsTheyWereAfterAContinue)
{
    Clock(ClockArguments(0, 1, 2, 2));
    for (int k : {1, 2, 3})
        ClickCatch(k);
    // The 13 frames let each fade finish before the next click, so the reload is compared with
    // settled doors.
    for (int k : {3, 1, 2}) { // door 3 closes again as door 2 opens
        ClickDoor(k);
        Frame(13);
    }
    ClickDoor(1); // the small hand steps to door 2: solved
    Frame(19);
    ExpectSolvedOnce();

    ReloadLevel();
    // Door 3 was opened and shut again and door 4 never touched; both must look the same after the
    // reload.
    const struct {
        int Door;
        bool Open;
    } doors[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& door : doors) {
        SCOPED_TRACE(door.Door);
        EXPECT_EQ(HallHidden("clock_open", door.Door), !door.Open);
        EXPECT_EQ(HallHidden("clock_closed", door.Door), door.Open);
    }
}

TEST_F(TownHallClockTest, AThirdDoorClosesTheOldestFromWhereItGot)
{
    CTownHallClockMinigame& clock = Clock(ClockArguments(5, 6, 5, 6));
    for (int k : {1, 2, 3})
        ClickCatch(k);
    ClickDoor(1);
    Frame(5); // door 1 at 80 of 200 ms
    EXPECT_NEAR(Object("clock_open/1")->GetOpacity(), 0.4f, 1e-5);
    // No frame runs between these two clicks, so door 1 is still 0.4 open when door 3 pushes it
    // out.
    ClickDoor(2);
    ClickDoor(3);
    EXPECT_EQ(clock.GetOpenDoors(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(clock.GetDoor(0).Open);
    ASSERT_TRUE(clock.GetDoor(0).FadeTimer);
    // Closing from 0.4 open is the same as a full closing already 0.6 done, and 0.6 of 200 ms is
    // 120. Starting from 0 instead would make the picture jump to fully open.
    EXPECT_EQ(*clock.GetDoor(0).FadeTimer, 120); // closing from 0.4 open
    Frame();
    EXPECT_NEAR(Object("clock_open/1")->GetOpacity(), 1.0f - 136.0f / 200.0f, 1e-5);
    EXPECT_NEAR(Object("clock_closed/1")->GetOpacity(), 136.0f / 200.0f, 1e-5);
    // Door 1 stays released and opens again, closing door 2.
    Frame(13);
    EXPECT_TRUE(ClickDoor(1));
    // Door 2 was the older of the two, so door 3 (index 2) stays and door 1 (index 0) joins behind
    // it.
    EXPECT_EQ(clock.GetOpenDoors(), (std::vector<int>{2, 0}));
}

TEST_F(TownHallClockTest, HandsWrapRoundTwelveAndTheSmallHandGoesFirst)
{
    struct SCase {
        int Small, Big;
        std::vector<int> Open; // doors (1-12) opened, in order
        int Door;              // clicked
        int SmallAfter, BigAfter;
        CTownHallClockMinigame::EPhase Phase;
    };
    // The clicked door names the hour a hand leaves, and the other open door is where it goes. In
    // the fourth row both hands are at door 4 and only the small one moves; in the last the small
    // one is already at 5, so the big one follows.
    const SCase cases[] = {
        {11, 4, {12, 1}, 12, 0, 4, CTownHallClockMinigame::PhaseStepNext},     // 12 -> 1
        {0, 4, {2, 1}, 1, 1, 4, CTownHallClockMinigame::PhaseStepNext},        // door 1 to door 2
        {0, 4, {12, 1}, 1, 11, 4, CTownHallClockMinigame::PhaseStepPrevious},  // 1 -> 12
        {3, 3, {4, 5}, 4, 4, 3, CTownHallClockMinigame::PhaseStepNext},        // small first
        {4, 3, {4, 5}, 4, 4, 4, CTownHallClockMinigame::PhaseStepNext},        // then the big one
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Door);
        // Both winning hours are 9, which no row reaches, so no step can end the puzzle early.
        CTownHallClockMinigame& clock = Clock(ClockArguments(c.Small, 9, c.Big, 9));
        for (int door : c.Open) {
            ClickCatch(door);
            ClickDoor(door);
        }
        Frame(13);
        EXPECT_FALSE(ClickDoor(c.Door));
        EXPECT_EQ(clock.GetPhase(), c.Phase);
        EXPECT_EQ(clock.GetSmallHand().Position, c.SmallAfter);
        EXPECT_EQ(clock.GetBigHand().Position, c.BigAfter);
        Frame(19);
        EXPECT_EQ(clock.GetPhase(), CTownHallClockMinigame::PhaseIdle);
        EXPECT_EQ(CompleteCalls(), 0);
        // Drops this row's play, so that the next one starts with fresh hands and doors.
        m_Play.reset();
    }
}

TEST_F(TownHallClockTest, HandsAtTheirHoursFromTheStartWaitForAStep)
{
    CTownHallClockMinigame& clock = Clock(ClockArguments(1, 1, 2, 2));
    // 320 ms with no input: standing on the winning hours is not enough, since the solving comes
    // from a step.
    Frame(20);
    EXPECT_EQ(clock.GetPhase(), CTownHallClockMinigame::PhaseIdle);
    EXPECT_EQ(CompleteCalls(), 0);
}

TEST_F(TownHallClockTest, SkipTurnsTheHandsForwardToTheirHours)
{
    CTownHallClockMinigame& clock = Clock(ClockArguments(0, 1, 5, 2));
    clock.Skip();
    Frame(5); // 80 of 400 ms
    // The picture starts at angle 0 wherever its hand begins, and a skip turns it towards rising
    // angles. As hours fall that way, the small hand needs 11 hours to get from 0 to 1 and the big
    // one 3 from 5 to 2. 80 of 400 ms is 0.2 of each.
    EXPECT_NEAR(Angle("arrow_small"), 0.2f * 11.0f * kHour, 1e-5);
    EXPECT_NEAR(Angle("arrow_big"), 0.2f * 3.0f * kHour, 1e-5);
    EXPECT_FALSE(ClickCatch(1));
    Frame(20);
    EXPECT_NEAR(Angle("arrow_small"), 11.0f * kHour, 1e-5);
    EXPECT_EQ(clock.GetPhase(), CTownHallClockMinigame::PhaseAfterSkip);
    // 96 ms of the 100 ms wait; one more frame passes it.
    Frame(6);
    EXPECT_EQ(CompleteCalls(), 0);
    Frame();
    EXPECT_EQ(CompleteCalls(), 1);
    clock.Skip(); // done: nothing more
    ExpectSolvedOnce();
}

TEST_F(TownHallClockTest, AMissingParentSceneAndHoursOutsideTheDialAreLogged)
{
    kt::graphics::test::CLogCapture log;
    CTownHallClockMinigame& clock =
        Clock(Argument("small_position", "12") + ClockArguments(3, 4, 0, 0, "no_such_scene"));
    EXPECT_TRUE(log.Contains("no parent scene 'no_such_scene' in the level"));
    EXPECT_TRUE(log.Contains("bad value '12' for parameter 'small_position'"));
    EXPECT_EQ(clock.GetDoor(0).ParentOpenPicture, nullptr);
    ClickCatch(1);
    EXPECT_TRUE(ClickDoor(1));
    Frame(13);
    EXPECT_FLOAT_EQ(Object("clock_open/1")->GetOpacity(), 1.0f);
    // Must be -1 and not -2: the hall's group is found, but the puzzle has not touched its
    // picture.
    EXPECT_FLOAT_EQ(HallOpacity("clock_open", 1), -1.0f); // the hall's door is left alone
}

TEST_F(TownHallClockTest, SkipWhileADoorOpensTakesNoInput)
{
    Clock(ClockArguments(0, 1, 5, 2) + Argument("skip_casual_time", "1000"));
    // Charges the full skip_casual_time, so the skip is ready before the catch is clicked.
    ChargeSkip(1000);
    ClickCatch(1);
    Frame(3);
    ExpectSkipTakesNoInput();
}

} // namespace
} // namespace game::test
