#include "platform/thread/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kt::platform {

bool RaiseCurrentThreadPriority()
{
    sched_param param{};
    param.sched_priority = ::sched_get_priority_max(SCHED_FIFO);
    if (param.sched_priority >= 0 && ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param) == 0)
        return true;

    // Without the right to real-time scheduling: the best nice value RLIMIT_NICE allows
    // (its soft limit is 20 - the lowest nice value). Linux applies it to this thread.
    rlimit limit{};
    int best = 0;
    if (::getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= 40)
        best = 20 - static_cast<int>(limit.rlim_cur);
    const id_t self = static_cast<id_t>(::syscall(SYS_gettid));
    const int current = ::getpriority(PRIO_PROCESS, self);
    if (best >= current)
        return false;
    return ::setpriority(PRIO_PROCESS, self, best) == 0;
}

} // namespace kt::platform
