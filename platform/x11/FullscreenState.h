#pragma once
#include <X11/Xlib.h>

namespace kt::platform {

// Whether the window's state (_NET_WM_STATE) says full screen, as a manager sets it.
bool HasFullscreenState(Display* display, Window window);

} // namespace kt::platform
