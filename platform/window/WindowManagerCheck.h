#pragma once
#include <X11/Xlib.h>

namespace kt::platform {

// Whether a window manager runs on the X display: a running one names its check window
// on the root window (the desktop's own convention for "a window manager is here").
bool HasWindowManager(Display* display);

} // namespace kt::platform
