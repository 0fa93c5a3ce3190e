#include "platform/window/ServerWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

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

// Windows whose loss is watched for, on the display they are on.
struct SWatchedWindow {
    Display* display = nullptr;
    Window handle = 0;
    bool lost = false;
    // A request failed on a window the server did not name: this one may be gone.
    bool suspect = false;
};
std::vector<SWatchedWindow> g_Watched;
XErrorHandler g_ErrorsBefore = nullptr;

SWatchedWindow* FindWatched(Display* display, Window handle)
{
    for (SWatchedWindow& watched : g_Watched) {
        if (watched.display == display && watched.handle == handle)
            return &watched;
    }
    return nullptr;
}

// A request on a window that another program destroyed fails; the error, which would
// end the program, tells it the window is gone instead.
int OnWindowError(Display* display, XErrorEvent* error)
{
    const bool noWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (SWatchedWindow* watched = FindWatched(display, static_cast<Window>(error->resourceid))) {
        // Extensions (the drawing one among them) have errors of their own for it.
        if (noWindow || watched->lost || error->error_code >= FirstExtensionError) {
            watched->lost = true;
            return 0;
        }
    } else if (noWindow) {
        // Some requests fail naming no window: the next look at each watched one tells.
        bool watching = false;
        for (SWatchedWindow& watched : g_Watched) {
            if (watched.display == display) {
                watched.suspect = true;
                watching = true;
            }
        }
        if (watching)
            return 0;
    }
    return g_ErrorsBefore ? g_ErrorsBefore(display, error) : 0;
}

} // namespace

unsigned long WatchWindowLoss(SDL_Window* window)
{
    SWatchedWindow watched;
    if (!GetX11Window(window, watched.display, watched.handle))
        return 0;
    if (FindWatched(watched.display, watched.handle))
        return watched.handle;
    if (g_Watched.empty()) {
        XSync(watched.display, False);
        g_ErrorsBefore = XSetErrorHandler(&OnWindowError);
    }
    g_Watched.push_back(watched);
    return watched.handle;
}

bool IsWindowLost(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    SWatchedWindow* watched = FindWatched(display, handle);
    if (!watched)
        return false;
    if (watched->suspect && !watched->lost) {
        watched->suspect = false;
        // Fails, and so marks it lost, where it is gone.
        XWindowAttributes attributes;
        XGetWindowAttributes(display, handle, &attributes);
    }
    return watched->lost;
}

void PrepareLostWindowEnd(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!IsWindowLost(window) || !GetX11Window(window, display, handle))
        return;
    // SDL hides a window it destroys and waits for the server to tell of the unmap; of a
    // window gone already the server tells nothing more, so the news is queued here. SDL
    // passes over a leftover one once the window is no more.
    XEvent unmap{};
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.display = display;
    unmap.xunmap.event = handle;
    unmap.xunmap.window = handle;
    XPutBackEvent(display, &unmap);
}

void UnwatchWindowLoss(unsigned long watch)
{
    for (auto it = g_Watched.begin(); it != g_Watched.end(); ++it) {
        if (it->handle != watch)
            continue;
        // The errors of the requests that destroyed it are in by now.
        XSync(it->display, False);
        g_Watched.erase(it);
        if (g_Watched.empty()) {
            const XErrorHandler current = XSetErrorHandler(g_ErrorsBefore);
            // Another handler set since is left in place.
            if (current != &OnWindowError)
                XSetErrorHandler(current);
            g_ErrorsBefore = nullptr;
        }
        return;
    }
}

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

bool TakeFreeFocus(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Held by a window, this one's or another's, it is not free.
    if (focus != None && focus != PointerRoot && focus != DefaultRootWindow(display))
        return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.map_state != IsViewable ||
        HasWindowManager(display))
        return false;
    SDL_SetWindowInputFocus(window);
    return true;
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

bool ReportButtonsLetGo(SDL_Window* window)
{
    XEvent event{};
    if (!QueryPointer(window, event))
        return false;
    const XMotionEvent where = event.xmotion;
    const uint32_t held = SDL_GetMouseState(nullptr, nullptr);
    const struct {
        uint32_t sdl;
        unsigned x11Button;
        unsigned x11Mask;
    } buttons[] = {{SDL_BUTTON_LMASK, Button1, Button1Mask},
                   {SDL_BUTTON_MMASK, Button2, Button2Mask},
                   {SDL_BUTTON_RMASK, Button3, Button3Mask}};
    bool told = false;
    for (const auto& button : buttons) {
        if (!(held & button.sdl) || (where.state & button.x11Mask))
            continue;
        XEvent release{};
        XButtonEvent& up = release.xbutton;
        up.type = ButtonRelease;
        up.display = where.display;
        up.window = where.window;
        up.root = where.root;
        up.time = CurrentTime;
        up.x = where.x;
        up.y = where.y;
        up.x_root = where.x_root;
        up.y_root = where.y_root;
        up.state = where.state | button.x11Mask;
        up.button = button.x11Button;
        up.same_screen = True;
        told = XSendEvent(where.display, where.window, False, ButtonReleaseMask, &release) != 0 || told;
    }
    if (told)
        XSync(where.display, False);
    return told;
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

bool ReportButtonsLetGo(SDL_Window*)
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

bool TakeFreeFocus(SDL_Window*)
{
    return false;
}

unsigned long WatchWindowLoss(SDL_Window*)
{
    return 0;
}

bool IsWindowLost(SDL_Window*)
{
    return false;
}

void PrepareLostWindowEnd(SDL_Window*) {}

void UnwatchWindowLoss(unsigned long) {}

#endif

} // namespace kt::platform
