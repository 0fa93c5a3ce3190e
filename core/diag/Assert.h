#pragma once

// Failed conditions are logged on the channel "assert" at the error level. The
// condition is reported as text, never used as a format.
namespace kt::core {

// Writes a back-trace to the debugger output, logs, and shows a report unless message
// boxes are suppressed. Never ends the program.
void AssertFailedW(const char16_t* condition, const char16_t* file, int line);
// Logs only.
void AssertFailed(const char* condition, const char* file, int line);

// The caller's stack, written to the debugger output.
void Backtrace();

} // namespace kt::core

#define KT_ASSERT(condition)                                                                       \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::kt::core::AssertFailed(#condition, __FILE__, __LINE__);                               \
    } while (0)
