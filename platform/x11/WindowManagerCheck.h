#pragma once
#include <X11/Xlib.h>

namespace kt::platform {

// Whether a window manager runs on the X display: a client redirects the root window's
// children (what the X server lets one client at a time do, and the one thing every
// manager does, also one that tells nothing of itself: twm, xmonad), or the root names a
// check window that names itself (the desktop's own convention for "a window manager is
// here"). Called on the one thread that uses the display: it sets the process's X error
// handler for a moment.
bool HasWindowManager(Display* display);
// The same on the screen of that root window: a manager runs on each screen of its own.
bool HasWindowManager(Display* display, Window root);
// The check window a running manager names on that screen; None where none does. Another
// one once the manager was replaced or restarted.
Window ManagerCheckWindow(Display* display, Window root);

// The window on the root that holds a window (the frame a manager put it in, or the window
// itself where none did) and that root; both None where the window is gone.
struct STopLevel {
    Window Frame = None;
    Window Root = None;
};
STopLevel TopLevelOf(Display* display, Window window);

} // namespace kt::platform
