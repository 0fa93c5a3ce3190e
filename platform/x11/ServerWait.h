#pragma once
#include <X11/Xlib.h>

#include <chrono>

namespace kt::platform {

// Waits until the display's connection has something to read, or the deadline passes.
// False once the deadline has passed, with nothing waited for.
bool WaitForServer(Display* display, std::chrono::steady_clock::time_point deadline);

} // namespace kt::platform
