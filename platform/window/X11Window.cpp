#include "platform/window/X11Window.h"

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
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
#endif

} // namespace kt::platform
