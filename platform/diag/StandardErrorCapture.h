#pragma once
#include <functional>
#include <string>

namespace kt::platform {

// Runs work with the process's standard error sent to a private unnamed file, and gives
// back what was written there meanwhile (at most 64 KB): for libraries that print their
// own diagnostics to the terminal. Standard error is restored before it returns. When the
// file cannot be made the work runs with standard error as it is, and nothing is given.
std::string CaptureStandardError(const std::function<void()>& work);

} // namespace kt::platform
