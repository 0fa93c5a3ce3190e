#pragma once
#include <X11/Xlib.h>

namespace kt::platform {

// Whether a window manager runs on the X display: a running one names its check window
// on the root window, and the check window names itself (the desktop's own convention
// for "a window manager is here"). Called on the one thread that uses the display: it
// sets the process's X error handler for a moment.
bool HasWindowManager(Display* display);
// The same on the screen of that root window: a manager runs on each screen of its own.
bool HasWindowManager(Display* display, Window root);

} // namespace kt::platform
