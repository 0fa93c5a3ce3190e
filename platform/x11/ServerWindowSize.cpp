#include "platform/x11/ServerWindowSize.h"

#include "platform/x11/X11Window.h"

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
bool ReadServerWindowSize(SDL_Window* window, int& width, int& height)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return false;
    const auto [display, handle, root] = *x11;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool SyncWithServer(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return false;
    const auto [display, handle, root] = *x11;
    XSync(display, False);
    return true;
}

namespace {

// The pointer as the server has it, as a move to that place of the window would tell it;
// the event comes zeroed.
bool QueryPointer(SDL_Window* window, XEvent& event)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return false;
    const auto [display, handle, root] = *x11;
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
    const std::optional<SX11Window> x11 = FindX11Window(window);
    Window child = 0;
    return x11 && XTranslateCoordinates(x11->display, x11->handle, x11->root, 0, 0, &x, &y, &child) != 0;
}

bool ReportServerPointer(SDL_Window* window, int& x, int& y)
{
    // A move the server makes between the question and the told move comes in before the
    // told one, which would leave SDL on the old place, where the next click without a move
    // would land. Told again until the pointer stayed from the question to the told move's
    // arrival; a pointer that never rests is told where it was last asked.
    constexpr int kTellings = 8;
    XEvent event{};
    if (!QueryPointer(window, event))
        return false;
    for (int told = 1;; ++told) {
        const XMotionEvent& move = event.xmotion;
        if (XSendEvent(move.display, move.window, False, PointerMotionMask, &event) == 0)
            return false;
        XEvent now{};
        if (!QueryPointer(window, now))
            return false;
        if ((now.xmotion.x == move.x && now.xmotion.y == move.y) || told == kTellings) {
            x = move.x;
            y = move.y;
            return true;
        }
        event = now;
    }
}

#else

bool ReadServerWindowSize(SDL_Window*, int&, int&)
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

bool SyncWithServer(SDL_Window*)
{
    return false;
}

#endif

} // namespace kt::platform
