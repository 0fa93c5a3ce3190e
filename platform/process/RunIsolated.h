#pragma once
#include <functional>

namespace kt::platform {

enum class IsolatedOutcome {
    Finished, // the work returned normally
    Crashed,  // it ended by a signal, an exception or a sanitizer report
    TimedOut, // it was still running at the time limit and was killed
    NotRun,   // no child process could be started or watched
};

// Runs work in a forked child process, so that a library crashing on bad input ends the
// child and not the program. Whatever the work computes stays in the child; the caller
// learns only how it ended. The child leaves through _exit: no atexit handlers, no
// stdio flush, no crash file.
IsolatedOutcome RunIsolated(const std::function<void()>& work, int timeoutMilliseconds);

} // namespace kt::platform
