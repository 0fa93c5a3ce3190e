/*
 * Draws an error from the X server by mapping a window it has just destroyed, on the connection
 * the program's own window uses.
 */
#include "tests/platform/XServerErrors.h"

#include "platform/x11/X11Window.h"

namespace kt::platform::testing {

bool AskAboutAGoneWindow(const CWindow& window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::optional<SX11Window> x11 = FindX11Window(window.GetSdlWindow());
    if (!x11)
        return false;
    const auto [display, handle, root] = *x11;
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    XMapWindow(display, gone);
    // Only sends the request: an XSync here would take in the error before returning.
    XFlush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace kt::platform::testing
