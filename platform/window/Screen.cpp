#include "platform/window/Screen.h"

#include "platform/window/X11Window.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/window/RequestsSucceed.h"
#include "platform/window/XProperty.h"

#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <optional>

namespace kt::platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct SStruts {
    long Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// The widest strut each edge has of a shown window and of the windows in it (a manager
// that reparents a dock puts it in a frame of its own), two levels down.
void TakeStruts(Display* display, Window window, int depth, SStruts& struts)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return;
    std::vector<unsigned long> strut = ReadProperty32(
        display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 12);
    if (strut.size() < 4)
        strut = ReadProperty32(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 4);
    if (strut.size() >= 4) {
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

// Where the manager tells no work area (i3, awesome), the screen less what its docks keep
// for themselves (their panels' struts); nothing where it tells one, or on no X display.
std::optional<SScreenArea> AreaLeftByDocks()
{
    const char* driver = SDL_GetCurrentVideoDriver();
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

} // namespace

bool StartVideo(std::string& error)
{
    // A click that gives the window the focus is a click like any other, as on the system
    // the program was made for. SDL drops one that comes within a few milliseconds of the
    // focus, which a window manager hands over again at each switch of the screen mode.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    KeepVideoToNamedScreen();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL may settle on a driver that draws into nothing; the game
    // would then run unseen for ever. Only a driver asked for by name may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                                         SDL_strcmp(driver, "evdev") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("cannot open a display (only the \"") + driver +
                "\" video driver started; set DISPLAY or WAYLAND_DISPLAY)";
        return false;
    }
    return true;
}

void StopVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GetWorkArea(SScreenArea& area)
{
    SDL_Rect screen;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayBounds(0, &screen) != 0)
        return false;
    SDL_Rect usable = screen;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = screen;
    if (const std::optional<SScreenArea> docks = AreaLeftByDocks())
        usable = SDL_Rect{docks->X, docks->Y, docks->Width, docks->Height};
    area = AreaOnScreen({usable.x, usable.y, usable.w, usable.h}, {screen.x, screen.y, screen.w, screen.h});
    return true;
}

SScreenArea AreaOnScreen(const SScreenArea& work, const SScreenArea& screen)
{
    const int left = std::max(work.X, screen.X);
    const int top = std::max(work.Y, screen.Y);
    const int right = std::min(work.X + work.Width, screen.X + screen.Width);
    const int bottom = std::min(work.Y + work.Height, screen.Y + screen.Height);
    // A work area that misses the screen says nothing of it.
    if (right <= left || bottom <= top)
        return screen;
    return {left, top, right - left, bottom - top};
}

void SetScreenSaverEnabled(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace kt::platform
