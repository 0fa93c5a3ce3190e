#pragma once
#include <cstddef>

namespace kt::platform {

// A fatal signal as the crash handler sees it.
struct CrashSignal {
    int Number = 0;
    const void* Address = nullptr; // the faulting address, where the signal has one
};

// Runs inside the signal handler, possibly on the alternate signal stack: it may only
// make async-signal-safe calls (no allocation, no locks, no stdio).
using CrashSignalCallback = void (*)(const CrashSignal& signal);

// Catches segmentation faults, aborts, bus errors, illegal instructions and
// floating-point errors. The calling thread gets an alternate signal stack, so an
// overflow of its stack is caught too. After the callback the default action is put
// back and the signal raised again, so the process ends as it would have without us.
bool InstallCrashSignalHandlers(CrashSignalCallback callback);

// Writes the local time as "year-month-day-hour-minute" ("%i-%02i-%02i-%02i-%02i")
// with its terminator; the length, or 0 when it does not fit. Callable in the handler.
size_t FormatCrashTime(char* out, size_t size);

// Creates or replaces the crash file (never through a symbolic link) with the signal,
// the faulting address, the thread, a back-trace of the calling thread and the
// process's memory map (to place the addresses). Callable in the handler.
bool WriteCrashFile(const char* path, const CrashSignal& signal);

} // namespace kt::platform
