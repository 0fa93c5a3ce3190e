#pragma once
#include "platform/diag/CrashSignals.h"

#include <string>

// A fatal signal leaves "<data folder>/crashdump-<year-month-day-hour-minute>.dmp"
// (local time) behind, then the process ends the way it would have without us. Two
// crashes in the same minute share the name; the later replaces the earlier.
namespace kt::diag {

// The program entry calls this before anything else.
bool InstallCrashHandler();

// The application's data folder, where crash files go; until one is set (or after
// an empty one) a crash writes no file. Call it again whenever the folder changes.
void SetCrashDumpFolder(const std::u16string& folder);
std::u16string GetCrashDumpFolder();

// Runs inside the signal handler: writes the crash file when a folder is set.
void CrashFilter(const platform::CrashSignal& signal);

// Creates or replaces the crash file. The name is narrow because it is built before
// the crash: nothing may be converted or allocated inside a signal handler.
bool WriteMiniDump(const char* fileName, const platform::CrashSignal& signal);

} // namespace kt::diag
