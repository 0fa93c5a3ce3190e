/*
 * Reads the calling thread's own CPU clock and joins seconds and nanoseconds into one double.
 */
#include "platform/thread/ThreadCpuTime.h"

#include <ctime>

namespace kt::platform {

double GetCurrentThreadCpuSeconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0.0;
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace kt::platform
