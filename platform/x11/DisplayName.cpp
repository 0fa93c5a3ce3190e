#include "platform/x11/DisplayName.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace kt::platform {

int ScreenOfDisplayName(const std::string& name)
{
    // "[host]:display[.screen]"; a host may hold colons and dots of its own.
    const std::string::size_type colon = name.rfind(':');
    if (colon == std::string::npos)
        return 0;
    const std::string::size_type dot = name.find('.', colon);
    if (dot == std::string::npos || dot + 1 == name.size())
        return 0;
    int screen = 0;
    for (std::string::size_type i = dot + 1; i < name.size(); ++i) {
        const char digit = name[i];
        if (digit < '0' || digit > '9' || screen > 9999)
            return 0;
        screen = screen * 10 + (digit - '0');
    }
    return screen;
}

#if defined(SDL_VIDEO_DRIVER_X11)
void KeepVideoToNamedScreen()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver && SDL_strcmp(driver, "x11") != 0)
        return;
    // SDL's XRandR view lists the monitors of every screen, each screen's from (0, 0), and
    // opens a window on the first that holds its place: the first screen's, whichever the
    // display names. Its plain view holds the named screen alone. Read from the name, not
    // asked of the server: a connection of its own would delay the start. (The hint set
    // in the environment still decides.)
    const char* name = XDisplayName(nullptr);
    if (name && ScreenOfDisplayName(name) > 0)
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}
#else
void KeepVideoToNamedScreen() {}
#endif

} // namespace kt::platform
