/*
 * Makes a window full screen on X11 in one of two ways: moved over the area directly where no
 * manager runs, or requested of the manager. Only the first way checks for a manager; true from
 * the second means the request was sent, not granted. IsStatedFullscreen reads the property that
 * shows the outcome.
 */
#include "platform/window/WindowManager.h"

#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"
#include "platform/window/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/window/WindowManagerCheck.h"
#include "platform/window/XProperty.h"

#include <X11/Xatom.h>

#include <algorithm>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height)
{
    // X refuses a size of 0, and a negative one would turn huge in the cast to unsigned.
    const std::optional<SX11Window> x11 = width > 0 && height > 0 ? FindX11Window(window) : std::nullopt;
    if (!x11 || HasWindowManager(x11->display, x11->root))
        return false;
    const auto [display, handle, root] = *x11;
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, handle);
    // Pushes out Xlib's buffered requests and waits until they are handled; False keeps queued
    // events for SDL to read.
    XSync(display, False);
    return true;
}

namespace {

bool HasFullscreenState(Display* display, Window handle)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const std::vector<unsigned long> states = ReadProperty32(display, handle, state, XA_ATOM, 64);
    return std::find(states.begin(), states.end(), fullscreen) != states.end();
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
    // Appended only while absent, so asking repeatedly adds no duplicates, and other states in the
    // property stay.
    if (!HasFullscreenState(display, handle))
        XChangeProperty(display, handle, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&fullscreen), 1);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = handle;
    message.xclient.message_type = state;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1; // add
    message.xclient.data.l[1] = static_cast<long>(fullscreen);
    message.xclient.data.l[3] = 1; // from an application
    // With these masks the root passes the message to the client managing its children. data.l[2]
    // is still 0: no second state to change.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XSync(display, False);
    return true;
}

std::optional<bool> IsStatedFullscreen(const CWindow& window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window.GetSdlWindow());
    if (!x11)
        return std::nullopt;
    return HasFullscreenState(x11->display, x11->handle);
}

#else

bool CoverAreaWithoutManager(SDL_Window*, int, int, int, int)
{
    return false;
}

bool AskManagerForFullscreen(SDL_Window*)
{
    return false;
}

// Nothing, rather than false: the state is unknown here, not known to be off.
std::optional<bool> IsStatedFullscreen(const CWindow&)
{
    return std::nullopt;
}

#endif

} // namespace kt::platform
