#pragma once
#include <X11/Xlib.h>

#include <functional>

namespace kt::platform {

// Makes the requests with the process's X error handler swapped for one that notes an
// error, the display synced before and after, so that only their own errors are noted and
// none ends the program. False where one of them failed. Called on the one thread that
// uses the display.
bool RequestsSucceed(Display* display, const std::function<void()>& requests);

} // namespace kt::platform
