#include "platform/window/ServerWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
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

// A running manager names its check window on the root window (the desktop's own
// convention for "a window manager is here").
bool HasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data);
    const bool named = status == Success && type == XA_WINDOW && format == 32 && count == 1 && data &&
                       *reinterpret_cast<Window*>(data) != None;
    if (data)
        XFree(data);
    return named;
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

bool ReadServerPointer(SDL_Window* window, int& x, int& y)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    unsigned mask = 0;
    return XQueryPointer(display, handle, &root, &child, &rootX, &rootY, &x, &y, &mask) != 0;
}

bool ReadServerWindowOrigin(SDL_Window* window, int& x, int& y)
{
    Display* display = nullptr;
    Window handle = 0;
    Window child = 0;
    return GetX11Window(window, display, handle) &&
           XTranslateCoordinates(display, handle, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

bool ReportPointerMove(SDL_Window* window, int x, int y)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    XTranslateCoordinates(display, handle, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XEvent event{};
    XMotionEvent& move = event.xmotion;
    move.type = MotionNotify;
    move.display = display;
    move.window = handle;
    move.root = DefaultRootWindow(display);
    move.time = CurrentTime;
    move.x = x;
    move.y = y;
    move.x_root = rootX;
    move.y_root = rootY;
    move.is_hint = NotifyNormal;
    move.same_screen = True;
    if (XSendEvent(display, handle, False, PointerMotionMask, &event) == 0)
        return false;
    XSync(display, False);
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

bool ReportPointerMove(SDL_Window*, int, int)
{
    return false;
}

#endif

} // namespace kt::platform
