/*
 * Checks the event, thread and critical section wrappers, using real threads where a second owner
 * or waiter is needed. Thread functions take one untyped pointer, so each test packs its shared
 * state into a local struct and joins the thread before that struct goes out of scope.
 */
#include "core/mt/CriticalSection.h"
#include "core/mt/Event.h"
#include "core/mt/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace kt::mt {
namespace {

TEST(Event, HoldsOneSignalForOneWaiter)
{
    CEvent event;
    EXPECT_EQ(event.Wait(5), CEvent::WaitTimedOut); // starts unsignalled
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Set()); // signals don't add up
    EXPECT_EQ(event.Wait(5), CEvent::WaitSignalled);
    EXPECT_EQ(event.Wait(5), CEvent::WaitTimedOut);
}

TEST(Event, ReleasesAWaiterOnAnotherThreadAndFailsOnceClosed)
{
    CEvent event;
    std::atomic<bool> woke{false};
    CThread waiter;
    struct Args {
        CEvent* event;
        std::atomic<bool>* woke;
    } args{&event, &woke};
    ASSERT_TRUE(waiter.Start(
        [](void* p) {
            auto* a = static_cast<Args*>(p);
            if (a->event->Wait())
                *a->woke = true;
        },
        &args));
    // The waiter may not have reached Wait yet. The event holds the signal until someone takes it,
    // so either order wakes the thread.
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(waiter.Join());
    EXPECT_TRUE(woke);

    // Closed only after the join, when no thread is waiting on the event any more.
    event.Close();
    EXPECT_FALSE(event.Set());
    EXPECT_FALSE(event.Wait());
    EXPECT_EQ(event.Wait(5), CEvent::WaitFailed);
}

TEST(Thread, RunsItsFunctionOnceAndHoldsOneThread)
{
    std::atomic<int> runs{0};
    CThread thread;
    EXPECT_FALSE(thread.IsValid());
    EXPECT_FALSE(thread.Join());
    const CThread::Function count = [](void* p) { ++*static_cast<std::atomic<int>*>(p); };
    ASSERT_TRUE(thread.Start(count, &runs));
    EXPECT_FALSE(thread.Start(count, &runs)); // one thread per object
    EXPECT_TRUE(thread.Join());
    // Join waits for the end but keeps the thread held; Close is what makes the object invalid
    // again.
    EXPECT_TRUE(thread.IsValid());
    thread.Close();
    EXPECT_FALSE(thread.IsValid());
    EXPECT_EQ(runs, 1);
}

TEST(CriticalSection, OwnerMayReenterOthersMustWait)
{
    CCriticalSection section;
    ASSERT_TRUE(section.Lock());
    EXPECT_TRUE(section.TryLock()); // the owner enters again
    // Starts as true, so the later check passes only if the other thread really ran and was
    // refused.
    std::atomic<bool> otherGotIt{true};
    struct Args {
        CCriticalSection* section;
        std::atomic<bool>* got;
    } args{&section, &otherGotIt};
    CThread other;
    ASSERT_TRUE(other.Start(
        [](void* p) {
            auto* a = static_cast<Args*>(p);
            *a->got = a->section->TryLock();
            if (*a->got)
                a->section->Unlock();
        },
        &args));
    ASSERT_TRUE(other.Join());
    EXPECT_FALSE(otherGotIt);
    // One Unlock for each successful entry: Lock and the owner's TryLock make two.
    EXPECT_TRUE(section.Unlock());
    EXPECT_TRUE(section.Unlock());
}

} // namespace
} // namespace kt::mt
