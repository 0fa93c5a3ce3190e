#pragma once
// A box names the program's window as its owner (WM_TRANSIENT_FOR), so that every window
// manager keeps it above that window, full screen or not, and brings it back when that
// window is clicked while the box waits.
#include <SDL.h>

namespace kt::platform {

// In the box process: the program's X window (0 for none) as a window of the box
// process's own toolkit, for the box to name as its owner; null where there is none, it
// is gone, or the display is not X's.
SDL_Window* AdoptOwnerWindow(unsigned long x11Window);

} // namespace kt::platform
