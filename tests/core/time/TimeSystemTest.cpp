/*
 * Drives a CTimeSystem from a clock variable instead of real time and checks what its groups and
 * timers add up. Advance moves the clock and calls Update, which passes the frame delta from the
 * root through the groups to their timers, with speed and pause count applied on the way. New
 * speeds, pauses and parents show only in the next update, so the tests set them first and read
 * the totals afterwards. The system creates and registers groups and timers itself, so the
 * lifetime tests compare its counts before and after.
 */
#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"
#include "core/time/TimerHandle.h"

#include <gtest/gtest.h>

namespace kt::core {
namespace {

// A time system on a clock the test moves by hand. The first update lands exactly
// on the construction-time offset, so the game clock starts from zero.
class DrivenTime : public ::testing::Test {
protected:
    DrivenTime() : m_System([this] { return m_ClockMs; })
    {
        Advance(20.0); // the offset the time system starts with
    }
    void Advance(double ms)
    {
        m_ClockMs += ms;
        m_System.Update();
    }

    // Has to stay above m_System: members are initialized in declaration order, and the lambda
    // given to the time system reads this value.
    double m_ClockMs = 1000.0;
    CTimeSystem m_System;
};

TEST_F(DrivenTime, SpeedsMultiplyDownTheTree)
{
    // Speeds act as whole numbers: in a 16 ms frame, 2 and 2 give the group 32 and its timer 64,
    // while 1.9 counts as 1. The last case shows the upper limit, where 300 acts as 255 and gives
    // 4080.
    const struct {
        float groupSpeed;
        float timerSpeed;
        int groupTotal;
        int timerElapsed;
    } cases[] = {
        {2.0f, 1.0f, 32, 32},
        {2.0f, 2.0f, 32, 64},
        {1.9f, 1.0f, 16, 16},  // truncated to 1
        {0.5f, 1.0f, 0, 0},    // truncated to 0: the subtree stands still
        {1.0f, 0.5f, 16, 0},   // a stopped timer
        {1.0f, -1.0f, 16, -16}, // fades run backwards
        {300.0f, 1.0f, 255 * 16, 255 * 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.groupSpeed << " timer " << c.timerSpeed);
        // A new group for each case starts its total at zero, so the expected values cover just
        // one frame.
        CTimeGroup* group = m_System.CreateGroup("level");
        group->SetSpeed(c.groupSpeed);
        CTimer* timer = group->CreateTimer();
        timer->SetSpeed(c.timerSpeed);
        Advance(16.0);
        EXPECT_EQ(m_System.GetFrameDelta(), 16);
        EXPECT_EQ(group->GetTotal(), c.groupTotal);
        EXPECT_EQ(timer->GetElapsed(), c.timerElapsed);
        m_System.DestroyGroup(group);
    }
}

TEST_F(DrivenTime, PausesNestAndExtraResumesAreIgnored)
{
    // Each step pauses (+1) or resumes (-1) the group, then 10 ms pass.
    const struct {
        bool pause;
        bool pausedAfter;
        int totalAfter;
    } steps[] = {
        {true, true, 0},   {true, true, 0},   {false, true, 0}, // two pauses, one resume: still paused
        {false, false, 10}, {false, false, 20},                 // the extra resume changes nothing
        {true, true, 20},  {false, false, 30},
    };
    CTimeGroup* group = m_System.CreateGroup("menu");
    CTimer* timer = group->CreateTimer();
    // The sixth step proves that the extra resume left nothing behind. Had the count dropped to
    // -1, that pause would only bring it back to 0, and the total would reach 30 instead of
    // staying at 20.
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        group->SetPaused(steps[i].pause);
        Advance(10.0);
        EXPECT_EQ(group->IsPaused(), steps[i].pausedAfter);
        EXPECT_EQ(group->GetTotal(), steps[i].totalAfter);
        EXPECT_EQ(timer->GetElapsed(), steps[i].totalAfter); // a paused group passes 0 on
    }
}

TEST_F(DrivenTime, TimerPauseIsCountedLikeAGroups)
{
    CTimer* timer = m_System.CreateTimer();
    timer->SetPaused(true);
    timer->SetPaused(true);
    timer->SetPaused(false);
    // One pause is still outstanding here, so this frame adds nothing to the timer.
    Advance(16.0);
    EXPECT_EQ(timer->GetElapsed(), 0);
    EXPECT_EQ(timer->GetLastDelta(), 0);
    timer->SetPaused(false);
    Advance(16.0);
    EXPECT_EQ(timer->GetElapsed(), 16);
}

TEST_F(DrivenTime, ResumingTheRootSkipsTheInactiveInterval)
{
    CTimer* timer = m_System.CreateTimer();
    Advance(100.0);
    const int before = m_System.GetTime();
    m_System.SetPaused(true);
    m_ClockMs += 5000.0; // inactive: no updates run
    // Resuming has to take the present clock reading as the new base; otherwise the next delta
    // would be 5016 instead of 16.
    m_System.SetPaused(false);
    Advance(16.0);
    EXPECT_EQ(m_System.GetFrameDelta(), 16);
    EXPECT_EQ(m_System.GetTime(), before + 16);
    EXPECT_EQ(timer->GetElapsed(), 116);
}

TEST_F(DrivenTime, AnotherClockContinuesFromTheCurrentTime)
{
    Advance(100.0);
    const int before = m_System.GetTime();
    const int rootBefore = m_System.GetRootTime();
    double stepped = 5'000'000.0; // any origin
    // The new clock's present reading becomes the base, so its step to 5'000'016 counts as 16 and
    // the time goes on from 100 without a jump.
    m_System.SetClockSource([&stepped] { return stepped; });
    m_ClockMs += 777.0; // the old clock no longer counts
    for (int frame = 1; frame <= 3; ++frame) {
        stepped += 16.0;
        m_System.Update();
        EXPECT_EQ(m_System.GetFrameDelta(), 16);
        EXPECT_EQ(m_System.GetTime(), before + 16 * frame);
        EXPECT_EQ(m_System.GetRootTime(), rootBefore + 16 * frame);
    }
    // The previous source refers to a local variable that ends with this body, while m_System
    // lives on in the fixture.
    m_System.SetClockSource([this] { return m_ClockMs; });
}

TEST_F(DrivenTime, UpdatesDuringAPauseAdvanceTheClockButNotTheTree)
{
    CTimer* timer = m_System.CreateTimer();
    m_System.SetPaused(true);
    Advance(16.0);
    EXPECT_EQ(m_System.GetTime(), 16);
    // The delta is 0 although the time moved. The paused 16 ms are not made up later either: the
    // frame after the resume gives 16, not 32.
    EXPECT_EQ(m_System.GetFrameDelta(), 0);
    EXPECT_EQ(timer->GetElapsed(), 0);
    m_System.SetPaused(false);
    Advance(16.0);
    EXPECT_EQ(m_System.GetFrameDelta(), 16);
}

TEST_F(DrivenTime, MillisecondsStayExactAfterDaysOfPlay)
{
    // A single-precision clock has 16 ms steps by then: frames would advance 0 or 32.
    m_ClockMs += 100.0 * 3600.0 * 1000.0;
    // 100 hours are 360,000,000 ms, which still fits an int. This one huge step is taken before
    // start is read, so it does not enter the sum below.
    m_System.Update();
    const int start = m_System.GetTime();
    for (int frame = 1; frame <= 60; ++frame) {
        // Fractions have to carry over between frames. Cutting each step of 16.67 ms to 16 would
        // give 960 after 60 frames, not 1000.
        Advance(50.0 / 3.0); // 60 frames a second
        ASSERT_GE(m_System.GetFrameDelta(), 16) << frame;
        ASSERT_LE(m_System.GetFrameDelta(), 17) << frame;
    }
    EXPECT_EQ(m_System.GetTime() - start, 1000);
}

TEST_F(DrivenTime, FrameTimeStampFollowsTheCurrentTime)
{
    Advance(40.0);
    // The free function takes no system as argument, so it agrees only if the system shares its
    // time with it.
    EXPECT_EQ(GetFrameTimeStamp(), m_System.GetTime());
}

TEST_F(DrivenTime, DestroyingAGroupTakesItsWholeSubtree)
{
    const size_t groups = m_System.GetGroupCount();
    const size_t timers = m_System.GetTimerCount();
    CTimeGroup* level = m_System.CreateGroup("level");
    CTimeGroup* hud = level->CreateChildGroup("hud");
    hud->CreateChildGroup("hints")->CreateTimer();
    level->CreateTimer();
    hud->CreateTimer();
    CTimer* outside = m_System.CreateTimer();
    EXPECT_EQ(m_System.GetGroupCount(), groups + 3);
    EXPECT_EQ(m_System.GetTimerCount(), timers + 4);

    // Takes level, hud and hints along with the three timers inside them; of the four timers made
    // above, only outside is left.
    level->Destroy();
    EXPECT_EQ(m_System.GetGroupCount(), groups);
    EXPECT_EQ(m_System.GetTimerCount(), timers + 1);
    EXPECT_TRUE(m_System.IsRegistered(outside));
    EXPECT_FALSE(m_System.IsRegistered(level));
    EXPECT_EQ(m_System.GetRootGroup()->FindChild("level"), nullptr);

    m_System.DestroyGroup(level); // unknown now: nothing happens
    // The root group is refused as well, so the count still includes it.
    m_System.DestroyGroup(m_System.GetRootGroup());
    EXPECT_EQ(m_System.GetGroupCount(), groups);
}

TEST_F(DrivenTime, FindChildLooksAtDirectChildrenByName)
{
    CTimeGroup* root = m_System.GetRootGroup();
    CTimeGroup* level = root->CreateChildGroup("level");
    CTimeGroup* nested = level->CreateChildGroup("nested");
    root->CreateChildGroup(""); // unnamed groups are never found
    EXPECT_EQ(root->FindChild("level"), level);
    EXPECT_EQ(root->FindChild("nested"), nullptr);
    EXPECT_EQ(level->FindChild("nested"), nested);
    EXPECT_EQ(root->FindChild(""), nullptr);
}

TEST_F(DrivenTime, MovingTimersAndGroupsChangesWhatDrivesThem)
{
    CTimeGroup* fast = m_System.CreateGroup("fast");
    fast->SetSpeed(3.0f);
    CTimeGroup* child = m_System.CreateGroup("child");
    CTimer* timer = m_System.CreateTimer();
    timer->SetGroup(fast);
    child->SetParent(fast);
    // Both the timer and the child group now sit under a speed of 3, so 10 ms count as 30.
    Advance(10.0);
    EXPECT_EQ(timer->GetElapsed(), 30);
    EXPECT_EQ(child->GetTotal(), 30);

    timer->SetGroup(nullptr); // detached: no longer advances
    fast->SetParent(child);   // would loop: refused
    EXPECT_EQ(fast->GetParent(), m_System.GetRootGroup());
    Advance(10.0);
    EXPECT_EQ(timer->GetElapsed(), 30);
    // The refused move left child under fast, so it gained another 30 while the detached timer
    // stood still.
    EXPECT_EQ(child->GetTotal(), 60);
}

TEST_F(DrivenTime, CloningCopiesStateAndSubtree)
{
    CTimeGroup* source = m_System.CreateGroup("source");
    source->SetSpeed(2.0f);
    CTimer* timer = source->CreateTimer();
    timer->SetSpeed(3.0f);
    source->CreateChildGroup("child")->CreateTimer();
    Advance(10.0);
    // Paused only after the frame, so the group holds 20 and the timer 2 * 3 * 10 = 60. The copy
    // thus has a total, a speed and a pause to take over that differ from those of a new group.
    source->SetPaused(true);

    CTimeGroup* copy = source->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), m_System.GetRootGroup());
    EXPECT_TRUE(copy->GetName().IsEmpty());
    EXPECT_EQ(copy->GetTotal(), 20);
    EXPECT_TRUE(copy->IsPaused());
    EXPECT_EQ(copy->GetSpeed(), 2.0f);
    EXPECT_EQ(copy->FindChild("child"), nullptr); // clones are unnamed all the way down
    EXPECT_EQ(m_System.GetGroupCount(), 5u);      // root, source, child and the two copies
    EXPECT_EQ(m_System.GetTimerCount(), 4u);

    // One resume is enough because one pause was copied. The source keeps its own count and stays
    // at 20.
    copy->SetPaused(false);
    Advance(10.0);
    EXPECT_EQ(copy->GetTotal(), 40);
    EXPECT_EQ(source->GetTotal(), 20);

    EXPECT_EQ(source->Clone(source), nullptr); // into its own subtree: refused
    CTimer* timerCopy = timer->Clone();
    EXPECT_EQ(timerCopy->GetGroup(), source);
    EXPECT_EQ(timerCopy->GetElapsed(), 60);
    EXPECT_EQ(timerCopy->GetSpeed(), 3.0f);
}

TEST_F(DrivenTime, TimerHandleOwnsAndClonesItsTimer)
{
    const size_t timers = m_System.GetTimerCount();
    CTimeGroup* group = m_System.CreateGroup("sprites");
    {
        CTimerHandle handle(group->CreateTimer());
        handle->SetElapsed(500);
        // Copying a handle clones the timer into the same group, so each handle has a timer of its
        // own to destroy.
        CTimerHandle copy(handle);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.Get(), handle.Get());
        EXPECT_EQ(copy->GetGroup(), group);
        EXPECT_EQ(copy->GetElapsed(), 500);
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);

        CTimer* replaced = copy.Get();
        copy = handle; // the timer held before goes
        EXPECT_FALSE(m_System.IsRegistered(replaced));
        // One timer was destroyed and one cloned, so the count is unchanged.
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);

        // Attaching also destroys the timer held before, which offsets the new one in the count.
        handle.Attach(m_System.CreateTimer());
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);
        handle.Reset();
        EXPECT_FALSE(handle);
        EXPECT_EQ(m_System.GetTimerCount(), timers + 1);
    }
    // The end of the scope destroyed the timer still held by copy.
    EXPECT_EQ(m_System.GetTimerCount(), timers);

    CTimerHandle orphan(group->CreateTimer());
    group->Destroy(); // takes the timer; the handle may still be reset
    // The group already destroyed this timer, so the reset must not take it off the count a second
    // time.
    orphan.Reset();
    EXPECT_EQ(m_System.GetTimerCount(), timers);
}

// Done without the fixture, whose constructor already uses up the first update. The clock read 0
// at construction, so 520 less the offset of 20 gives 500.
TEST(TimeSystem, FirstUpdateCountsFromConstructionLessTheOffset)
{
    double clock = 0.0;
    CTimeSystem system([&clock] { return clock; });
    clock = 520.0; // a long load before the first frame
    system.Update();
    EXPECT_EQ(system.GetFrameDelta(), 500);
    EXPECT_EQ(system.GetRootTime(), 500);
}

} // namespace
} // namespace kt::core
