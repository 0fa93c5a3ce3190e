#include "platform/window/ServerWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/window/WindowManagerCheck.h"
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool GetX11Window(SDL_Window* window, Display*& display, Window& handle)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    handle = info.info.x11.window;
    return display != nullptr;
}

} // namespace

bool ReadServerWindowSize(SDL_Window* window, int& width, int& height)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height)
{
    Display* display = nullptr;
    Window handle = 0;
    if (width <= 0 || height <= 0 || !GetX11Window(window, display, handle) || HasWindowManager(display))
        return false;
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, handle);
    XSync(display, False);
    return true;
}

bool RunsWithoutWindowManager(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    return GetX11Window(window, display, handle) && !HasWindowManager(display);
}

bool SyncWithServer(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    XSync(display, False);
    return true;
}

namespace {

// The pointer as the server has it, as a move to that place of the window would tell it;
// the event comes zeroed.
bool QueryPointer(SDL_Window* window, XEvent& event)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    XMotionEvent& move = event.xmotion;
    move.type = MotionNotify;
    move.display = display;
    move.window = handle;
    move.time = CurrentTime;
    move.is_hint = NotifyNormal;
    move.same_screen = XQueryPointer(display, handle, &move.root, &move.subwindow, &move.x_root, &move.y_root,
                                     &move.x, &move.y, &move.state);
    move.subwindow = None;
    return move.same_screen != 0;
}

} // namespace

bool ReadServerPointer(SDL_Window* window, int& x, int& y)
{
    XEvent event{};
    if (!QueryPointer(window, event))
        return false;
    x = event.xmotion.x;
    y = event.xmotion.y;
    return true;
}

bool ReadServerWindowOrigin(SDL_Window* window, int& x, int& y)
{
    Display* display = nullptr;
    Window handle = 0;
    Window child = 0;
    return GetX11Window(window, display, handle) &&
           XTranslateCoordinates(display, handle, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

bool ReportServerPointer(SDL_Window* window, int& x, int& y)
{
    XEvent event{};
    if (!QueryPointer(window, event))
        return false;
    XMotionEvent& move = event.xmotion;
    if (XSendEvent(move.display, move.window, False, PointerMotionMask, &event) == 0)
        return false;
    XSync(move.display, False);
    x = move.x;
    y = move.y;
    return true;
}

#else

bool ReadServerWindowSize(SDL_Window*, int&, int&)
{
    return false;
}

bool CoverAreaWithoutManager(SDL_Window*, int, int, int, int)
{
    return false;
}

bool ReadServerPointer(SDL_Window*, int&, int&)
{
    return false;
}

bool ReadServerWindowOrigin(SDL_Window*, int&, int&)
{
    return false;
}

bool ReportServerPointer(SDL_Window*, int&, int&)
{
    return false;
}

bool RunsWithoutWindowManager(SDL_Window*)
{
    return false;
}

bool SyncWithServer(SDL_Window*)
{
    return false;
}

#endif

} // namespace kt::platform
