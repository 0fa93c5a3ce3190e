#include "platform/window/X11Window.h"

#include "platform/window/DisplayName.h"

#include <cstdint>

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
std::optional<SX11Window> FindX11Window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return std::nullopt;
    SX11Window found;
    found.display = info.info.x11.display;
    found.handle = info.info.x11.window;
    // Asked of the server once: a window never changes screens.
    static constexpr const char* kRootKey = "kt.x11.root";
    if (void* kept = SDL_GetWindowData(window, kRootKey)) {
        found.root = static_cast<Window>(reinterpret_cast<uintptr_t>(kept));
        return found;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(found.display, found.handle, &attributes) == 0 || attributes.root == None)
        return std::nullopt;
    found.root = attributes.root;
    SDL_SetWindowData(window, kRootKey, reinterpret_cast<void*>(static_cast<uintptr_t>(found.root)));
    return found;
}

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
