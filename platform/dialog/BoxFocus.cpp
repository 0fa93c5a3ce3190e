#include "platform/dialog/BoxFocus.h"

#include "platform/window/WindowManagerCheck.h"

#include <X11/Xutil.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
void FocusWhenMapped(Display* display, const std::string& title)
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

// The watching process: tells through ready (by closing it) once the root is watched, or
// once there is nothing to watch for.
[[noreturn]] void Watch(const std::string& title, int ready)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display || HasWindowManager(display))
        ::_exit(0);
    // Told of every window mapped on the root from now on, the box's among them.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    ::close(ready);
    FocusWhenMapped(display, title);
    ::_exit(0);
}

} // namespace

void TakeFocusWhenShown(const std::string& title)
{
    // A process of its own, not a thread: the toolkit forks the process that draws the
    // box next, and a fork while another thread holds one of Xlib's locks would leave
    // that process waiting on it for ever. This one starts while the box process has no
    // other thread and has touched no display yet, and it ends with the box process.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(ready[0]);
        Watch(title, ready[1]);
    }
    ::close(ready[1]);
    if (watcher > 0) {
        char byte = 0;
        while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
        }
    }
    ::close(ready[0]);
}

} // namespace kt::platform
