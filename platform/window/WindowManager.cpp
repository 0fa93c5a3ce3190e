#include "platform/window/WindowManager.h"

#include "platform/window/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/window/WindowManagerCheck.h"
#include "platform/window/XProperty.h"

#include <X11/Xatom.h>

#include <algorithm>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
std::optional<bool> WindowManagerRuns(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    Window root = 0;
    if (!GetX11Window(window, display, handle, root))
        return std::nullopt;
    return HasWindowManager(display, root);
}

bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height)
{
    Display* display = nullptr;
    Window handle = 0;
    Window root = 0;
    if (width <= 0 || height <= 0 || !GetX11Window(window, display, handle, root) || HasWindowManager(display, root))
        return false;
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, handle);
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
    Display* display = nullptr;
    Window handle = 0;
    Window root = 0;
    if (!GetX11Window(window, display, handle, root))
        return false;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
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
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XSync(display, False);
    return true;
}

std::optional<bool> IsStatedFullscreen(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return std::nullopt;
    return HasFullscreenState(display, handle);
}

#else

std::optional<bool> WindowManagerRuns(SDL_Window*)
{
    return std::nullopt;
}

bool CoverAreaWithoutManager(SDL_Window*, int, int, int, int)
{
    return false;
}

bool AskManagerForFullscreen(SDL_Window*)
{
    return false;
}

std::optional<bool> IsStatedFullscreen(SDL_Window*)
{
    return std::nullopt;
}

#endif

} // namespace kt::platform
