/*
 * Checks the frame timer in three steps: how a rate becomes a period, how a live timer reacts to
 * rate changes and stops, and how the next deadline is computed. The deadline test passes its own
 * time points to a static function, so it needs no real waiting.
 */
#include "core/mt/FrameTimer.h"

#include <gtest/gtest.h>

namespace kt::mt {
namespace {

TEST(FrameTimer, PeriodIsWholeMillisecondsOfTheRate)
{
    const struct {
        int rate;
        uint32_t period;
        // The period is 1000 / rate with the fraction cut: 60 gives 16, not 16.67. A rate of 2000
        // cuts to 0 ms, which leaves the timer stopped just like a zero or negative rate.
        bool running;
    } cases[] = {{60, 16, true}, {30, 33, true}, {1000, 1, true}, {2000, 0, false}, {0, 0, false}, {-5, 0, false}};
    for (const auto& c : cases) {
        CFrameTimer timer;
        timer.SetRate(c.rate);
        EXPECT_EQ(timer.GetPeriod(), c.period) << c.rate;
        EXPECT_EQ(timer.IsRunning(), c.running) << c.rate;
    }
}

TEST(FrameTimer, TicksChangeRateWhileRunningAndStop)
{
    CFrameTimer timer;
    timer.SetRate(60);
    timer.WaitTick();
    timer.WaitTick();
    timer.SetRate(30); // the running pacer takes it over
    EXPECT_EQ(timer.GetPeriod(), 33u);
    EXPECT_TRUE(timer.IsRunning());
    timer.WaitTick();

    timer.SetRate(2000); // a 0 ms period stops it
    EXPECT_FALSE(timer.IsRunning());
    timer.Stop(); // twice is harmless
    timer.WaitTick(); // returns at once: no pacing
    timer.SetRate(100);
    timer.WaitTick(); // and it starts again
    EXPECT_TRUE(timer.IsRunning());
}

TEST(FrameTimer, DeadlinesAreAbsoluteSoLateWakeUpsDoNotAddUp)
{
    using std::chrono::milliseconds;
    const CFrameTimer::TimePoint start{};
    const milliseconds period(16);
    // The deadline is previous + period unless that has already passed. At 47 the deadline 48 is
    // still ahead; at 100 the deadline 64 is gone, so it becomes 100 + 16 = 116.
    const struct {
        const char* name;
        milliseconds previous, now, expected;
    } cases[] = {
        {"woke on time", milliseconds(0), milliseconds(0), milliseconds(16)},
        {"woke 1 ms late: the next tick is still 16 after the last deadline", milliseconds(16), milliseconds(17),
         milliseconds(32)},
        {"woke late by most of a period: the next tick comes at once", milliseconds(32), milliseconds(47),
         milliseconds(48)},
        {"more than a period behind: start again from now", milliseconds(48), milliseconds(100), milliseconds(116)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CFrameTimer::NextDeadline(start + c.previous, period, start + c.now), start + c.expected);
    }
    // A thousand ticks that each wake 1 ms late still end at a thousand periods.
    CFrameTimer::TimePoint deadline = start;
    // Counting from the wake-up time instead would make each step 17 ms and end a full second
    // late.
    for (int i = 0; i < 1000; ++i)
        deadline = CFrameTimer::NextDeadline(deadline, period, deadline + milliseconds(1));
    EXPECT_EQ(deadline, start + 1000 * period);
}

} // namespace
} // namespace kt::mt
