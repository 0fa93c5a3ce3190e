/*
 * Looks up the X window number and connection descriptor behind an SDL window, with a fallback
 * where there is none.
 */
#include "platform/x11/WindowId.h"

#include "platform/x11/X11Window.h"

namespace kt::platform {

unsigned long X11WindowId(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (const std::optional<SX11Window> x11 = FindX11Window(window))
        return x11->handle;
#endif
    return 0;
}

int X11ConnectionOf(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (const std::optional<SX11Window> x11 = FindX11Window(window))
        return ConnectionNumber(x11->display);
#endif
    // 0 would be a valid descriptor.
    return -1;
}

} // namespace kt::platform
