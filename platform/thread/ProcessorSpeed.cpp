/*
 * Counts time-stamp ticks across a sleep and divides them by the time that really passed, turning
 * to the kernel's figure when that gives nothing usable.
 */
#include "platform/thread/ProcessorSpeed.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define KT_HAS_TSC 1
#endif

namespace kt::platform {

unsigned MeasureProcessorMhz()
{
#ifdef KT_HAS_TSC
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const uint64_t first = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const uint64_t second = __rdtsc();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    // Ticks per microsecond are MHz: 1,500,000,000 ticks over 500,000 microseconds give 3000. The
    // measured time divides, not the 500 ms asked for, because a sleep may run longer.
    if (elapsed > 0 && second > first)
        return static_cast<unsigned>((second - first) / static_cast<uint64_t>(elapsed));
#endif
    std::ifstream in("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    unsigned long khz = 0;
    if (in >> khz)
        return static_cast<unsigned>(khz / 1000);
    return 0;
}

} // namespace kt::platform
