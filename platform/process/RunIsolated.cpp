/*
 * Forks a child that does the work and reports only through its exit status, 0 for a normal return
 * and 2 for an exception, while the parent polls for its end until the deadline and then kills it.
 */
#include "platform/process/RunIsolated.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kt::platform {
namespace {

const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

[[noreturn]] void RunChild(const std::function<void()>& work)
{
    // The program's crash handler would write a crash file for the child.
    for (const int number : kFatalSignals)
        ::signal(number, SIG_DFL);
    // An exception let through would unwind into the caller's code, which would then run on in the
    // child as well.
    try {
        work();
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(0);
}

} // namespace

IsolatedOutcome RunIsolated(const std::function<void()>& work, int timeoutMilliseconds)
{
    const pid_t child = ::fork();
    if (child < 0)
        return IsolatedOutcome::NotRun;
    if (child == 0)
        RunChild(work);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    // Doubles from 100 microseconds (200, 400, up to 6400, then 10000), so short work is noticed
    // quickly and long work costs few wake-ups.
    auto pause = std::chrono::microseconds(100);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return IsolatedOutcome::NotRun; // reaped elsewhere (SIGCHLD ignored): outcome unknown
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            // Reaps the killed child, so that no zombie stays.
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return IsolatedOutcome::TimedOut;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? IsolatedOutcome::Finished : IsolatedOutcome::Crashed;
}

} // namespace kt::platform
