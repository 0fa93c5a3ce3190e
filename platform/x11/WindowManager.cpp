#include "platform/x11/WindowManager.h"

#include "platform/x11/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/FullscreenState.h"
#include "platform/x11/ServerWait.h"
#include "platform/x11/WindowManagerCheck.h"
#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height)
{
    const std::optional<SX11Window> x11 = width > 0 && height > 0 ? FindX11Window(window) : std::nullopt;
    if (!x11 || HasWindowManager(x11->display, x11->root))
        return false;
    const auto [display, handle, root] = *x11;
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, handle);
    XSync(display, False);
    return true;
}

namespace {

// Whether the manager offers full screen of its own: it names itself and lists the state.
// A list left on the root by a manager that ended counts for nothing.
bool ManagerOffersFullscreen(Display* display, Window root)
{
    if (ManagerCheckWindow(display, root) == None)
        return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const std::vector<unsigned long> atoms = ReadProperty32(display, root, supported, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), fullscreen) != atoms.end();
}

// The decoration a manager draws, asked by the Motif hint as SDL asks it (decorations
// only).
void AskDecoration(Display* display, Window handle, bool decorated)
{
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    unsigned long values[5] = {1UL << 1, 0, decorated ? 1UL : 0UL, 0, 0};
    XChangeProperty(display, handle, hints, hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(values), 5);
}

// The gravity the manager places the window by: static, a place asked for is the client
// area's own; north-west, the frame's corner.
void AskGravity(Display* display, Window handle, int gravity)
{
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    XGetWMNormalHints(display, handle, hints, &supplied);
    hints->flags |= PWinGravity;
    hints->win_gravity = gravity;
    XSetWMNormalHints(display, handle, hints);
    XFree(hints);
}

// The client area's corner on the screen of that root.
bool ReadOrigin(Display* display, Window handle, Window root, int& x, int& y)
{
    Window child = None;
    return XTranslateCoordinates(display, handle, root, 0, 0, &x, &y, &child) != 0;
}

// Waits until the window has that size (the manager took a request); false at the limit.
bool WaitForSize(Display* display, Window handle, int width, int height, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ConfigureNotify && event.xconfigure.window == handle &&
                event.xconfigure.width == width && event.xconfigure.height == height) {
                XSync(display, False);
                return true;
            }
        }
        if (!WaitForServer(display, deadline))
            return false;
    }
}

int GravityOf(Display* display, Window handle)
{
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return NorthWestGravity;
    long supplied = 0;
    const bool read = XGetWMNormalHints(display, handle, hints, &supplied) != 0 && (hints->flags & PWinGravity) != 0;
    const int gravity = read ? hints->win_gravity : NorthWestGravity;
    XFree(hints);
    return gravity;
}

} // namespace

bool CoverAreaForManager(SDL_Window* window, int x, int y, int width, int height)
{
    if (CoverAreaWithoutManager(window, x, y, width, height))
        return true;
    const std::optional<SX11Window> x11 = width > 0 && height > 0 ? FindX11Window(window) : std::nullopt;
    if (!x11 || ManagerOffersFullscreen(x11->display, x11->root))
        return false;
    const auto [display, handle, root] = *x11;
    // The manager's answer is awaited on a connection of its own, so that SDL's events
    // stay SDL's.
    Display* own = XOpenDisplay(DisplayString(display));
    if (own) {
        XSelectInput(own, handle, StructureNotifyMask);
        XSync(own, False);
    }
    AskDecoration(display, handle, false);
    AskGravity(display, handle, StaticGravity);
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, handle);
    XSync(display, False);
    if (!own)
        return true;
    // A manager that places the frame where the client area was asked for (wm2, 9wm,
    // miwm) is asked once more, that much the other way.
    int atX = 0;
    int atY = 0;
    if (WaitForSize(own, handle, width, height, std::chrono::seconds(1)) && ReadOrigin(own, handle, root, atX, atY) &&
        (atX != x || atY != y)) {
        XMoveWindow(display, handle, x - (atX - x), y - (atY - y));
        XSync(display, False);
    }
    XCloseDisplay(own);
    return true;
}

void UncoverArea(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    // Static gravity is asked only to cover the screen.
    if (!x11 || GravityOf(x11->display, x11->handle) != StaticGravity)
        return;
    AskDecoration(x11->display, x11->handle, true);
    AskGravity(x11->display, x11->handle, NorthWestGravity);
    XSync(x11->display, False);
}

std::optional<bool> CoversArea(SDL_Window* window, int x, int y, int width, int height)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return std::nullopt;
    const auto [display, handle, root] = *x11;
    XWindowAttributes attributes{};
    int atX = 0;
    int atY = 0;
    // A window not shown shows neither.
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.map_state != IsViewable ||
        !ReadOrigin(display, handle, root, atX, atY))
        return std::nullopt;
    return atX == x && atY == y && attributes.width == width && attributes.height == height;
}

namespace {

// Asks the manager to add or remove full screen, as an application does.
void SendFullscreenState(Display* display, Window handle, Window root, bool add)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = handle;
    message.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = add ? 1 : 0;
    message.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    message.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

// Waits until the window's state says full screen or no longer does; false at the limit.
bool WaitForFullscreenState(Display* display, Window handle, bool fullscreen, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (HasFullscreenState(display, handle) != fullscreen) {
        if (!WaitForServer(display, deadline))
            return false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    return true;
}

} // namespace

bool AskManagerForFullscreen(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return false;
    const auto [display, handle, root] = *x11;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    if (!HasFullscreenState(display, handle))
        XChangeProperty(display, handle, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&fullscreen), 1);
    SendFullscreenState(display, handle, root, true);
    XSync(display, False);
    return true;
}

void FreeSizeForFullscreen(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return;
    const auto [display, handle, root] = *x11;
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    const bool fixed = hints && XGetWMNormalHints(display, handle, hints, &supplied) != 0 &&
                       (hints->flags & (PMinSize | PMaxSize)) != 0;
    XWindowAttributes attributes{};
    const bool shown = fixed && XGetWindowAttributes(display, handle, &attributes) != 0 &&
                       attributes.map_state != IsUnmapped;
    if (fixed) {
        hints->flags &= ~(PMinSize | PMaxSize);
        XSetWMNormalHints(display, handle, hints);
        if (shown)
            XResizeWindow(display, handle, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height));
    }
    if (hints)
        XFree(hints);
    XSync(display, False);
    XWindowAttributes screen{};
    if (!shown || !HasFullscreenState(display, handle) || XGetWindowAttributes(display, root, &screen) == 0 ||
        (attributes.width >= screen.width && attributes.height >= screen.height))
        return;
    // Made full screen by the manager's own key while its size was fixed, it may have been
    // kept smaller than the screen (awesome): asked to leave full screen and, once it has, to enter it
    // again. The window's state is watched on a connection of its own, so that SDL's events
    // stay SDL's, and a manager that does not answer is waited for no longer than a moment.
    // Back in full screen before the game looks at its state again: the window between is
    // none of the manager's choosing.
    Display* own = XOpenDisplay(DisplayString(display));
    if (!own)
        return;
    XSelectInput(own, handle, PropertyChangeMask);
    SendFullscreenState(own, handle, root, false);
    XFlush(own);
    const std::chrono::seconds limit(2);
    if (WaitForFullscreenState(own, handle, false, limit)) {
        SendFullscreenState(own, handle, root, true);
        XFlush(own);
        WaitForFullscreenState(own, handle, true, limit);
    }
    XCloseDisplay(own);
}


std::optional<bool> IsStatedFullscreen(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return std::nullopt;
    return HasFullscreenState(x11->display, x11->handle);
}

#else

bool CoverAreaWithoutManager(SDL_Window*, int, int, int, int)
{
    return false;
}

bool CoverAreaForManager(SDL_Window*, int, int, int, int)
{
    return false;
}

void UncoverArea(SDL_Window*) {}

std::optional<bool> CoversArea(SDL_Window*, int, int, int, int)
{
    return std::nullopt;
}

bool AskManagerForFullscreen(SDL_Window*)
{
    return false;
}

void FreeSizeForFullscreen(SDL_Window*) {}

std::optional<bool> IsStatedFullscreen(SDL_Window*)
{
    return std::nullopt;
}


#endif

} // namespace kt::platform
