#include "platform/x11/FrameExtents.h"

#include "platform/x11/X11Window.h"

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/ServerWait.h"
#include "platform/x11/WindowManagerCheck.h"
#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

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

bool WaitForFrameExtents(Display* display, Window probe, Atom extents, SWindowBorders& frame,
                         std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == probe && event.xproperty.atom == extents &&
                event.xproperty.state == PropertyNewValue)
                return ReadFrameExtents(display, probe, extents, frame);
        }
        if (!WaitForServer(display, deadline))
            return false;
    }
}

} // namespace

bool AskFrameExtents(SDL_Window* window, bool resizable, SWindowBorders& frame, std::chrono::milliseconds limit)
{
    // The manager is looked for on the window's connection: where none runs, as at a start
    // without one, no other is opened.
    const std::optional<SX11Window> shared = FindX11Window(window);
    if (!shared || !HasWindowManager(shared->display, shared->root))
        return false;
    // A connection of its own: the answer is awaited without taking SDL's events.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The screen the display names, where the game's window opens.
    const Window root = DefaultRootWindow(display);
    // Asked also of a manager that does not list the request among its hints: i3 answers
    // it all the same.
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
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
    const bool answered = WaitForFrameExtents(display, probe, extents, frame, limit);
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return answered;
}

std::optional<SDrawnFrame> ReadDrawnFrame(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return std::nullopt;
    const auto [display, handle, root] = *x11;
    // The outermost window on the root that holds the main window: the manager's frame.
    const Window outer = TopLevelOf(display, handle).Frame;
    if (outer == None)
        return std::nullopt;
    // The manager shows its frame once it has laid it out around the window; a window it
    // shows in none (a manager that does not reparent, or none at all) has no frame.
    XWindowAttributes frame;
    XWindowAttributes client;
    if (XGetWindowAttributes(display, outer, &frame) == 0 || frame.map_state != IsViewable ||
        XGetWindowAttributes(display, handle, &client) == 0)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = None;
    if (XTranslateCoordinates(display, handle, root, 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    const SScreenArea clientArea{x, y, client.width, client.height};
    // Shown on the root, it has been taken on once a manager sets WM_STATE on it (as one
    // sets on each window it manages; a manager just started may not have framed it yet).
    // A manager that does not reparent draws its frame as the window's own border.
    if (outer == handle) {
        const Atom state = XInternAtom(display, "WM_STATE", False);
        if (ReadProperty32(display, handle, state, state, 2).empty())
            return std::nullopt;
        const int border = client.border_width;
        return SDrawnFrame{SWindowBorders{border, border, border, border},
                           SScreenArea{x - border, y - border, client.width + 2 * border, client.height + 2 * border},
                           false};
    }
    const SScreenArea outerArea{frame.x, frame.y, frame.width + 2 * frame.border_width,
                                frame.height + 2 * frame.border_width};
    const std::optional<SWindowBorders> borders = FrameAround(clientArea, outerArea);
    if (!borders)
        return std::nullopt;
    // A frame window with an alpha channel may be see-through at its edges (a compositing
    // manager's shadows and resize handles): only the frame the manager tells shows.
    SWindowBorders told;
    const bool seeThrough =
        frame.depth == 32 && ReadFrameExtents(display, handle, XInternAtom(display, "_NET_FRAME_EXTENTS", False), told);
    const SWindowBorders visible = VisibleFrame(*borders, seeThrough ? std::optional(told) : std::nullopt);
    const SScreenArea visibleArea{x - visible.Left, y - visible.Top, client.width + visible.Left + visible.Right,
                                  client.height + visible.Top + visible.Bottom};
    return SDrawnFrame{visible, visibleArea, true};
}

#else

bool AskFrameExtents(SDL_Window*, bool, SWindowBorders&, std::chrono::milliseconds)
{
    return false;
}

std::optional<SDrawnFrame> ReadDrawnFrame(SDL_Window*)
{
    return std::nullopt;
}

#endif

std::optional<SWindowBorders> FrameAround(const SScreenArea& client, const SScreenArea& outer)
{
    SWindowBorders frame;
    frame.Left = client.X - outer.X;
    frame.Top = client.Y - outer.Y;
    if (client.Width <= 0 || client.Height <= 0 || frame.Left < 0 || frame.Top < 0 || frame.Left >= outer.Width ||
        frame.Top >= outer.Height)
        return std::nullopt;
    // A window sticking out of its frame (a manager that keeps its frame on the screen
    // but cannot make a window of fixed size smaller: wm2) has no frame on that side.
    frame.Right = std::max(0, outer.X + outer.Width - (client.X + client.Width));
    frame.Bottom = std::max(0, outer.Y + outer.Height - (client.Y + client.Height));
    return frame;
}

SWindowBorders VisibleFrame(const SWindowBorders& drawn, const std::optional<SWindowBorders>& told)
{
    if (!told || told->Left > drawn.Left || told->Right > drawn.Right || told->Top > drawn.Top ||
        told->Bottom > drawn.Bottom)
        return drawn;
    return *told;
}

} // namespace kt::platform
