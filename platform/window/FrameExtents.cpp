#include "platform/window/WindowPlacement.h"

#include "platform/window/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/window/WindowManagerCheck.h"
#include "platform/window/XProperty.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <poll.h>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A manager that offers the request answers it at once; one that does not answer within
// this leaves the window to be placed again once it is framed.
constexpr std::chrono::milliseconds kAnswerLimit{2000};

// Whether the manager lists the atom among the hints it supports.
bool Offers(Display* display, Window root, Atom hint)
{
    const std::vector<unsigned long> hints =
        ReadProperty32(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 4096);
    return std::find(hints.begin(), hints.end(), hint) != hints.end();
}

bool ReadFrameExtents(Display* display, Window window, Atom extents, SWindowBorders& frame)
{
    const std::vector<unsigned long> values = ReadProperty32(display, window, extents, XA_CARDINAL, 4);
    if (values.size() != 4)
        return false;
    frame.Left = static_cast<int>(values[0]);
    frame.Right = static_cast<int>(values[1]);
    frame.Top = static_cast<int>(values[2]);
    frame.Bottom = static_cast<int>(values[3]);
    return true;
}

bool WaitForFrameExtents(Display* display, Window probe, Atom extents, SWindowBorders& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == probe && event.xproperty.atom == extents &&
                event.xproperty.state == PropertyNewValue)
                return ReadFrameExtents(display, probe, extents, frame);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(left.count()));
    }
}

} // namespace

bool AskFrameExtents(bool resizable, SWindowBorders& frame)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0)
        return false;
    // A connection of its own: the answer is awaited without taking SDL's events.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The screen the display names, where the game's window opens.
    const Window root = DefaultRootWindow(display);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    bool answered = false;
    if (HasWindowManager(display, root) && Offers(display, root, request)) {
        // A window like the game's, never shown: a manager frames a window that cannot be
        // resized without a handle to resize it by.
        const Window probe = XCreateSimpleWindow(display, root, 0, 0, 64, 48, 0, 0, 0);
        XSelectInput(display, probe, PropertyChangeMask);
        if (!resizable) {
            XSizeHints hints{};
            hints.flags = PMinSize | PMaxSize;
            hints.min_width = hints.max_width = 64;
            hints.min_height = hints.max_height = 48;
            XSetWMNormalHints(display, probe, &hints);
        }
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = probe;
        message.xclient.message_type = request;
        message.xclient.format = 32;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
        XFlush(display);
        answered = WaitForFrameExtents(display, probe, extents, frame);
        XDestroyWindow(display, probe);
    }
    XCloseDisplay(display);
    return answered;
}

#else

bool AskFrameExtents(bool, SWindowBorders&)
{
    return false;
}

#endif

} // namespace kt::platform
