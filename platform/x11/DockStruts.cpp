/*
 * Works out the screen area left beside docks by walking the shown windows from the root down over
 * a connection of its own. The walk is made only where the root carries no work area of four
 * values; otherwise the result is empty. All calls of the walk widen one shared set of struts,
 * which is then taken off the root's size. Without SDL's X11 driver the answer is nothing.
 */
#include "platform/x11/DockStruts.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/RequestsSucceed.h"
#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>

#include <algorithm>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct SStruts {
    long Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// The widest strut each edge has of a shown window and of the windows in it (a manager
// that reparents a dock puts it in a frame of its own), two levels down.
void TakeStruts(Display* display, Window window, int depth, SStruts& struts)
{
    XWindowAttributes attributes;
    // A window that is not viewable ends the walk here, so struts on its children do not count
    // either.
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return;
    std::vector<unsigned long> strut = ReadProperty32(
        display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 12);
    // Both properties begin with left, right, top and bottom, so the first four values serve for
    // either.
    if (strut.size() < 4)
        strut = ReadProperty32(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 4);
    if (strut.size() >= 4) {
        // The maximum, not the sum: a dock and its frame both telling 30 at the top leave Top at
        // 30.
        struts.Left = std::max(struts.Left, static_cast<long>(strut[0]));
        struts.Right = std::max(struts.Right, static_cast<long>(strut[1]));
        struts.Top = std::max(struts.Top, static_cast<long>(strut[2]));
        struts.Bottom = std::max(struts.Bottom, static_cast<long>(strut[3]));
    }
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth == 0 || XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned i = 0; i < count; ++i)
        TakeStruts(display, children[i], depth - 1, struts);
    if (children)
        XFree(children);
}

} // namespace

std::optional<SScreenArea> AreaLeftByDocks()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // Under another SDL driver an X server may still answer, but its docks say nothing about the
    // game's screen.
    if (!driver || SDL_strcmp(driver, "x11") != 0)
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    const Window root = DefaultRootWindow(display);
    std::optional<SScreenArea> area;
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
    XWindowAttributes screen;
    if (ReadProperty32(display, root, workArea, XA_CARDINAL, 4).size() < 4 &&
        XGetWindowAttributes(display, root, &screen) != 0) {
        // A window may go between the listing and the look at it.
        SStruts struts;
        RequestsSucceed(display, [&] { TakeStruts(display, root, 2, struts); });
        // On a 1920x1080 screen, Left 50 and Top 30 give the area 50, 30, 1870x1050.
        area = SScreenArea{static_cast<int>(struts.Left), static_cast<int>(struts.Top),
                           screen.width - static_cast<int>(struts.Left + struts.Right),
                           screen.height - static_cast<int>(struts.Top + struts.Bottom)};
    }
    XCloseDisplay(display);
    return area;
}
#else
std::optional<SScreenArea> AreaLeftByDocks()
{
    return std::nullopt;
}
#endif

} // namespace kt::platform
