// The frame pacer's jitter: how late each 16 ms tick arrives after the one before,
// over a few hundred ticks.
#include "core/mt/FrameTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void BM_PacerJitter(benchmark::State& state)
{
    const int ticks = static_cast<int>(state.range(0));
    std::vector<double> lateUs;
    double totalMs = 0.0;
    for (auto _ : state) {
        kt::mt::CFrameTimer timer;
        timer.SetRate(60);
        const double periodUs = timer.GetPeriod() * 1000.0;
        timer.WaitTick(); // start on a tick
        auto last = std::chrono::steady_clock::now();
        const auto first = last;
        for (int i = 0; i < ticks; ++i) {
            timer.WaitTick();
            const auto now = std::chrono::steady_clock::now();
            // Measured from the previous tick, so lateness does not add up and can be negative:
            // with a 16 ms period, ticks at 0, 17 and 32 ms give +1000 and then -1000.
            lateUs.push_back(std::chrono::duration<double, std::micro>(now - last).count() - periodUs);
            last = now;
        }
        totalMs = std::chrono::duration<double, std::milli>(last - first).count();
        timer.Stop();
    }
    std::sort(lateUs.begin(), lateUs.end());
    state.counters["median_late_us"] = lateUs[lateUs.size() / 2];
    // The list is sorted and must not be empty. With 300 samples the median is index 150 and this
    // is index 297.
    state.counters["p99_late_us"] = lateUs[lateUs.size() * 99 / 100];
    state.counters["worst_late_us"] = lateUs.back();
    state.counters["earliest_us"] = lateUs.front();
    state.counters["mean_period_ms"] = totalMs / ticks;
}
// One iteration already holds 300 ticks, so the count is pinned to 1 and totalMs covers the whole
// run.
BENCHMARK(BM_PacerJitter)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
