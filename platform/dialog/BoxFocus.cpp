#include "platform/dialog/BoxFocus.h"

#include "platform/window/WindowManagerCheck.h"

#include <X11/Xutil.h>

#include <thread>

namespace kt::platform {
namespace {

bool IsTitled(Display* display, Window window, const std::string& title)
{
    XTextProperty name{};
    if (XGetWMName(display, window, &name) == 0 || !name.value)
        return false;
    const bool same = name.format == 8 && std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title;
    XFree(name.value);
    return same;
}

// A window not yet viewable, or gone already, is no fault of the box's.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Waits for the box's window among the new windows of the root and focuses it.
void FocusWhenMapped(Display* display, std::string title)
{
    XSetErrorHandler(&IgnoreErrors);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || !IsTitled(display, event.xmap.window, title))
            continue;
        XSetInputFocus(display, event.xmap.window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        break;
    }
    XCloseDisplay(display);
}

} // namespace

void TakeFocusWhenShown(const std::string& title)
{
    XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    if (HasWindowManager(display)) {
        XCloseDisplay(display);
        return;
    }
    // Told of every window mapped on the root from now on, the box's among them.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::thread(&FocusWhenMapped, display, title).detach();
}

} // namespace kt::platform
