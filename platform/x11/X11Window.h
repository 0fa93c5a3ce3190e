#pragma once
// The X display and window under an SDL window, for the few requests SDL does not make.
#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
// The X display, window and root window under an SDL window. The root is that of the
// screen the window is on: the pointer, the focus and the window manager are that
// screen's, whichever screen is the display's first.
struct SX11Window {
    Display* display = nullptr;
    Window handle = 0;
    Window root = 0;
};
// Nothing where the window is not on an X display.
std::optional<SX11Window> FindX11Window(SDL_Window* window);
#endif

} // namespace kt::platform
