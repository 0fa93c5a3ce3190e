/*
 * Plays small clip declarations on a probe element while the test moves game time by hand, then
 * checks what happens at the keypoints: events fired, pose, control flags and sounds. Start
 * declares the clip, gets a playing probe and attaches the event recorder; At moves the clock,
 * evaluates the probe once and hands back the events fired since the last take. The clock position
 * in the fixture has to go back to 0 whenever a test starts another probe that it drives with At.
 * The sound tests reuse this fixture with a clip that has two sounds at one keypoint.
 */
#include "ElementProbe.h"

#include <cmath>

namespace kt::misc::anim {
namespace {

using namespace test;

const CPlacementTransform kIdentity = CPlacementTransform::MakeIdentity();

// An element of keypoints at the given times, each firing an event named after its time.
std::string TimelineXml(const std::vector<int>& times, int loopMode, int direction, bool interpolate = true)
{
    std::string xml = "<Clip id='line'><image id='e' vis='true' at='" + std::to_string(loopMode) + "' ad='" +
                      std::to_string(direction) + "'>";
    // The position follows the index, not the time: times 0, 500, 1000 give x = 0, 100, 200.
    // Expected positions in the tests are worked out from this.
    for (size_t i = 0; i < times.size(); ++i)
        xml += "<kp t='" + std::to_string(times[i]) + "' p='" + std::to_string(100 * i) + " 0'" +
               (interpolate ? " itpl='true'" : "") + "/>";
    // The event's id is the keypoint's time as text, so an expected list such as 1000, 0 reads
    // directly as the keypoints passed, in order.
    for (int t : times)
        xml += "<kpid k='" + std::to_string(t) + "' id='" + std::to_string(t) + "'/>";
    return xml + "</image></Clip>";
}

class TimelineTest : public ::testing::Test {
protected:
    // Moves game time to the given clock and lets the element evaluate.
    std::vector<std::string> At(CProbe& probe, int clock)
    {
        // Advance takes a difference while the tests give absolute clocks: going from 500 to 1700
        // advances 1200. The same clock twice advances 0 but still evaluates.
        m_Time.Advance(clock - m_Now);
        m_Now = clock;
        probe.DispatchEvents(kIdentity);
        return m_Events.Take();
    }
    std::unique_ptr<CProbe> Start(const std::string& xml)
    {
        auto probe = PlayingProbe(xml, "line");
        // Attaching the listener after play has begun loses nothing, because the keypoint at 0
        // fires on the first evaluation. The probe keeps reporting to the fixture's recorder.
        if (probe)
            probe->SetEventListener(&m_Events);
        return probe;
    }

    CDrivenClipTime m_Time;
    CEventRecorder m_Events;
    CSoundRecorder m_Sounds;
    // Clock of the last At call. Left at 3000 by one case, it would make the next probe's At(0)
    // advance by -3000.
    int m_Now = 0;
};

using Events = std::vector<std::string>;

TEST_F(TimelineTest, EventsFireOncePerPassInEveryPlayMode)
{
    struct SCase {
        const char* Name;
        int LoopMode;
        int Direction;
        std::vector<std::pair<int, Events>> Steps; // clock, events of that evaluation
    };
    // The run is 1000 ms long. In the long frame the clock goes from 0 to 2100: it passes 500 and
    // 1000, starts again at 0, passes 500 and 1000 (clock 1500 and 2000) and starts a third pass,
    // hence six events. Ping-pong fires the keypoint at each turn once, and backward play walks
    // from the last keypoint to the first.
    const SCase cases[] = {
        {"once", 0, 0, {{0, {"0"}}, {499, {}}, {500, {"500"}}, {1700, {"1000"}}, {3000, {}}}},
        {"loop: the last and the first keypoint in one evaluation",
         1,
         0,
         {{0, {"0"}}, {999, {"500"}}, {1000, {"1000", "0"}}, {1500, {"500"}}, {2000, {"1000", "0"}}}},
        {"loop after a long frame walks every pass", 1, 0, {{0, {"0"}}, {2100, {"500", "1000", "0", "500", "1000", "0"}}}},
        {"ping-pong", 2, 0, {{0, {"0"}}, {500, {"500"}}, {1000, {"1000"}}, {1500, {"500"}}, {2000, {"0"}}, {2500, {"500"}}}},
        {"backward", 0, 1, {{0, {"1000"}}, {500, {"500"}}, {1000, {"0"}}, {2000, {}}}},
        {"backward loop", 1, 1, {{0, {"1000"}}, {1000, {"500", "0", "1000"}}, {1500, {"500"}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Now = 0;
        auto probe = Start(TimelineXml({0, 500, 1000}, c.LoopMode, c.Direction));
        ASSERT_TRUE(probe);
        for (const auto& [clock, events] : c.Steps) {
            SCOPED_TRACE(clock);
            // Compares whole lists, so a repeated, lost or reordered event fails as well.
            EXPECT_EQ(At(*probe, clock), events);
        }
    }
}

TEST_F(TimelineTest, InterpolationBetweenKeypoints)
{
    struct SCase {
        bool Interpolate;
        int Clock;
        float X;
    };
    // 250 is half way from x = 0 to 100, so 50; 750 is half way from 100 to 200, so 150. Without
    // interpolation a keypoint's pose holds up to the last millisecond before the next one.
    const SCase cases[] = {{true, 250, 50.0f}, {true, 500, 100.0f}, {true, 750, 150.0f},
                           {false, 499, 0.0f}, {false, 500, 100.0f}, {false, 999, 100.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Interpolate << " at " << c.Clock);
        m_Now = 0;
        auto probe = Start(TimelineXml({0, 500, 1000}, 0, 0, c.Interpolate));
        ASSERT_TRUE(probe);
        At(*probe, 0);
        At(*probe, c.Clock);
        EXPECT_FLOAT_EQ(probe->Position.X, c.X);
    }
}

TEST_F(TimelineTest, StoppedElementsShowThePoseWithoutFiring)
{
    auto probe = Start(TimelineXml({0, 1000}, 0, 0));
    ASSERT_TRUE(probe);
    probe->Stop();
    probe->SetTime(250, true, kIdentity);
    EXPECT_FLOAT_EQ(probe->Position.X, 25.0f);
    probe->SetTime(5000, true, kIdentity); // past the end: the last pose
    EXPECT_FLOAT_EQ(probe->Position.X, 100.0f);
    // Covers both SetTime calls above, including the one that jumped past the keypoint at 1000.
    EXPECT_TRUE(m_Events.Take().empty());
    // Play after Stop fires the keypoints at 0 on the next frame.
    probe->Stop();
    probe->Play();
    // Only the keypoint at 0 fires, so play begins from the start and not from the 5000 set
    // earlier.
    EXPECT_EQ(At(*probe, 16), Events{"0"});
}

TEST_F(TimelineTest, SeekFiresTheKeypointAgainAndSetTimeDoesNot)
{
    auto probe = Start(TimelineXml({0, 1000}, 0, 0));
    ASSERT_TRUE(probe);
    EXPECT_EQ(At(*probe, 0), Events{"0"});
    EXPECT_EQ(At(*probe, 1200), Events{"1000"});
    probe->Seek(1000, true, kIdentity);
    // Seek evaluates by itself: the event is there without a DispatchEvents call.
    EXPECT_EQ(m_Events.Take(), Events{"1000"});
    probe->SetTime(1000, true, kIdentity);
    EXPECT_TRUE(m_Events.Take().empty());
    // Paused: the clock stands, nothing is evaluated again.
    probe->Pause();
    // Game time moves on by 3800 here, from 1200 to 5000, and the element's own clock stays at
    // 1000.
    EXPECT_TRUE(At(*probe, 5000).empty());
    EXPECT_EQ(probe->GetTime(), 1000);
}

TEST_F(TimelineTest, LocalTimeFoldsTheClockIntoOneRun)
{
    struct SCase {
        int LoopMode;
        int Direction;
        int Clock;
        int Local;
    };
    // Playing once clamps to 0..1000. A loop's end still belongs to its pass, so clock 1000 gives
    // 1000 and not 0. Ping-pong at 1500 is on its way back: 2000 - 1500 = 500. The backward loop
    // at 1200 is 200 into its second pass, counted from the end: 1000 - 200 = 800.
    const SCase cases[] = {
        {0, 0, 1500, 1000}, {0, 0, -5, 0},     {1, 0, 1000, 1000}, {1, 0, 1500, 500}, {1, 0, 0, 0},
        {2, 0, 1500, 500},  {2, 0, 2000, 0},   {2, 0, 700, 700},   {1, 1, 1500, 500}, {1, 1, 1200, 800},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.LoopMode << "/" << c.Direction << " at " << c.Clock);
        auto probe = Start(TimelineXml({0, 1000}, c.LoopMode, c.Direction));
        ASSERT_TRUE(probe);
        probe->SetTime(c.Clock, false, kIdentity);
        EXPECT_EQ(probe->GetLocalTime(), c.Local);
        // A ping-pong run counts the way there and back, so its duration is twice the last
        // keypoint's time.
        EXPECT_EQ(probe->GetDuration(), c.LoopMode == 2 ? 2000 : 1000);
    }
}

TEST_F(TimelineTest, ControlFlagsReachTheElementOnlyAtKeypoints)
{
    auto probe = Start("<Clip id='line'><image id='e' vis='true'><kp t='0' cf='1' itpl='true'/>"
                       "<kp t='1000' cf='1'/></image></Clip>");
    ASSERT_TRUE(probe);
    At(*probe, 0);
    EXPECT_EQ(probe->Control, 1u);
    At(*probe, 500);
    // Between the keypoints the flags drop to 0, although both neighbours carry 1 and the first
    // one interpolates.
    EXPECT_EQ(probe->Control, 0u);
    At(*probe, 1000);
    EXPECT_EQ(probe->Control, 1u);
}

TEST_F(TimelineTest, TimelinesWithoutLengthPlayOnceInsteadOfHanging)
{
    // Equal times at 0, equal times later on, and times that run backwards. Repeating a pass of no
    // length would never catch up with the clock, so finishing at all is part of the check.
    const std::vector<std::vector<int>> timelines = {{0, 0}, {0, 0, 0}, {500, 100}, {300, 300}};
    for (int mode : {1, 2}) {
        for (const std::vector<int>& times : timelines) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", first time " << times[0]);
            m_Now = 0;
            auto probe = Start(TimelineXml(times, mode, 0));
            ASSERT_TRUE(probe);
            At(*probe, 0);
            At(*probe, 1000);
            EXPECT_TRUE(At(*probe, 5000).empty());
        }
    }
    // Two keypoints at one time hold the first pose until it is passed.
    m_Now = 0;
    auto probe = Start(TimelineXml({0, 0, 1000}, 0, 0));
    ASSERT_TRUE(probe);
    probe->Stop();
    probe->SetTime(0, true, kIdentity);
    // Interpolating over a span of 0 ms would divide 0 by 0.
    EXPECT_FALSE(std::isnan(probe->Position.X));
}

TEST_F(TimelineTest, NegativeClocksHoldTheFirstKeypoint)
{
    struct SCase {
        int LoopMode;
        int Direction;
        float X; // the first keypoint in walking order
    };
    const SCase cases[] = {{0, 0, 0.0f}, {1, 0, 0.0f}, {2, 0, 0.0f}, {0, 1, 100.0f}, {1, 1, 100.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.LoopMode << ", direction " << c.Direction);
        m_Now = 0;
        auto probe = Start(TimelineXml({0, 1000}, c.LoopMode, c.Direction));
        ASSERT_TRUE(probe);
        At(*probe, 0);
        m_Events.Take();
        // Owned keypoints sit alone on the heap, so a read beside them is caught.
        ASSERT_NE(probe->FindKeypointAtForChange(0), nullptr);
        // A position that neither keypoint has, so the check below passes only if Seek really
        // placed the element.
        probe->Position = core::CVector2(-1.0f, -1.0f);
        probe->Seek(-300, true, kIdentity);
        EXPECT_FLOAT_EQ(probe->Position.X, c.X);
        EXPECT_TRUE(m_Events.Take().empty());
    }
}

TEST_F(TimelineTest, CopiesKeepTheirOwnKeypoints)
{
    auto probe = Start(TimelineXml({0, 1000}, 0, 0));
    ASSERT_TRUE(probe);
    At(*probe, 0);
    At(*probe, 400);
    ClipKeypoint* changed = probe->FindKeypointAtForChange(1000);
    ASSERT_NE(changed, nullptr);
    changed->Position = core::CVector2(500.0f, 0.0f);
    // Asking for a keypoint to change gives the element its own array, apart from the record's.
    EXPECT_NE(probe->GetKeypoints(), probe->GetRecord()->GetVariablePart()); // the record stays as declared
    std::unique_ptr<CClipObject> copy(probe->Clone());
    // The original goes before the copy is used, so a copy that shared its keypoints would be
    // reading freed memory.
    probe.reset();
    auto& clone = static_cast<CProbe&>(*copy);
    EXPECT_NE(clone.GetKeypoints(), nullptr);
    clone.SetTime(500, true, kIdentity);
    clone.DispatchEvents(kIdentity);
    // Half way from 0 to the changed 500; with the declared 100 it would be 50.
    EXPECT_FLOAT_EQ(clone.Position.X, 250.0f);
}

class SoundPointTest : public TimelineTest {
protected:
    std::unique_ptr<CProbe> StartWithSound()
    {
        return Start("<Clip id='line'><image id='e' vis='true'><kp t='0'/><kp t='1000' p='100 0'/>"
                     "<sd k='1000' id='bell'/><sd k='1000' id='second'/></image></Clip>");
    }
};

TEST_F(SoundPointTest, LateSoundsStartAtTheirOffsetOrNotAtAll)
{
    struct SCase {
        const char* Name;
        float TypeLength;
        int Repeat;
        float InstanceLength;
        int Clock;
        bool Started;
        bool StoppedAtOnce;
        float Position; // -1: not moved
        bool Registered;
    };
    // Lengths and clock are in ms, the position in seconds: reached at 1300, the sound is 300 ms
    // late and starts at 0.3. A type length of 200 is already over, so nothing starts. With the
    // length unknown, the sound has to start before its instance can tell 250, and is then
    // stopped. A sound that repeats forever is judged by the instance's 5000, not the type's 200.
    const SCase cases[] = {
        {"on time", 2000, 0, 0, 1000, true, false, -1, true},
        {"300 ms late", 2000, 0, 0, 1300, true, false, 0.3f, true},
        {"ended before it was reached", 200, 0, 0, 1300, false, false, -1, false},
        {"length unknown: the instance's", -1, 0, 250, 1300, true, true, -1, false},
        {"repeating forever: the instance's", 200, -1, 5000, 1300, true, false, 0.3f, true},
        {"a length under 1 ms", -1, 0, 0.5f, 1000, true, false, -1, true},
        {"a length of no time", -1, 0, 0.0f, 1300, true, false, -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Sounds.Reset();
        m_Sounds.Types["bell"] = {c.TypeLength, c.Repeat, c.InstanceLength};
        m_Sounds.Types["second"] = {1000, 0, 1000};
        m_Now = 0;
        // The count is shared by all elements, so the test compares differences instead of
        // absolute numbers.
        const size_t registeredBefore = CClipObject::GetRegisteredSoundCount();
        auto probe = StartWithSound();
        ASSERT_TRUE(probe);
        At(*probe, 0);
        At(*probe, c.Clock);
        // When the bell is over before it starts, the second sound does not take its place.
        ASSERT_EQ(m_Sounds.Starts.size(), c.Started ? 1u : 0u); // only the first sound point fires
        if (c.Started) {
            EXPECT_EQ(m_Sounds.Starts[0].Name, "bell");
            const sound::SoundHandle handle = m_Sounds.Starts[0].Handle;
            EXPECT_EQ(!m_Sounds.Stopped.empty(), c.StoppedAtOnce);
            if (c.Position < 0)
                EXPECT_EQ(m_Sounds.Positions.count(handle), 0u);
            else
                EXPECT_FLOAT_EQ(m_Sounds.Positions[handle], c.Position);
        }
        EXPECT_EQ(CClipObject::GetRegisteredSoundCount() - registeredBefore, c.Registered ? 1u : 0u);
        probe->StopSounds();
        EXPECT_EQ(CClipObject::GetRegisteredSoundCount(), registeredBefore);
    }
}

TEST_F(SoundPointTest, MutingSilencesStartedSoundsAndStartsNoMore)
{
    // The fourth value is the volume that unmuting has to bring back.
    m_Sounds.Types["bell"] = {2000, 0, 0, 70.0f};
    auto probe = StartWithSound();
    auto other = ProbeOf("line");
    ASSERT_TRUE(probe && other);
    At(*probe, 1000);
    // Needs no further advance, as the clock already stands at 1000. Evaluating after the probe
    // makes this the second start, which the handles below rely on.
    other->DispatchEvents(kIdentity);
    ASSERT_EQ(m_Sounds.Starts.size(), 2u);
    const sound::SoundHandle mine = m_Sounds.Starts[0].Handle;
    const sound::SoundHandle theirs = m_Sounds.Starts[1].Handle;
    probe->SetMuted(true);
    EXPECT_EQ(m_Sounds.Volumes[mine], 0.0f);
    EXPECT_EQ(m_Sounds.Volumes.count(theirs), 0u);
    probe->SetMuted(false);
    EXPECT_EQ(m_Sounds.Volumes[mine], 70.0f);

    probe->Pause();
    EXPECT_EQ(m_Sounds.Paused.count(mine), 1u);
    probe->Play();
    EXPECT_EQ(m_Sounds.Paused.count(mine), 0u);

    // Stopping one element's sounds leaves the others'.
    probe->StopSounds();
    EXPECT_FALSE(m_Sounds.IsPlaying(mine));
    EXPECT_TRUE(m_Sounds.IsPlaying(theirs));

    probe->SetMuted(true);
    // Seeking fires the keypoint again, which would start the bell a third time if the element
    // were not muted.
    probe->Seek(1000, true, kIdentity);
    EXPECT_EQ(m_Sounds.Starts.size(), 2u);
    EXPECT_FLOAT_EQ(probe->Position.X, 100.0f); // the placement still follows
    other->StopSounds();
}

} // namespace
} // namespace kt::misc::anim
