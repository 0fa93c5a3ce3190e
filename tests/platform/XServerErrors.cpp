#include "tests/platform/XServerErrors.h"

#include "platform/window/X11Window.h"

namespace kt::platform::testing {

bool AskAboutAGoneWindow(const CWindow& window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window.GetSdlWindow(), display, handle))
        return false;
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    XMapWindow(display, gone);
    XFlush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace kt::platform::testing
