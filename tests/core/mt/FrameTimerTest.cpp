#include "core/mt/FrameTimer.h"

#include <gtest/gtest.h>

namespace kt::mt {
namespace {

TEST(FrameTimer, PeriodIsWholeMillisecondsOfTheRate)
{
    const struct {
        int rate;
        uint32_t period;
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

} // namespace
} // namespace kt::mt
