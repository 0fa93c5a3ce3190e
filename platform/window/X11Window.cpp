#include "platform/window/X11Window.h"

#include "platform/window/DisplayName.h"

#include <cstdint>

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

bool GetX11Window(SDL_Window* window, Display*& display, Window& handle, Window& root)
{
    // Asked of the server once: a window never changes screens.
    static constexpr const char* kRootKey = "kt.x11.root";
    if (!GetX11Window(window, display, handle))
        return false;
    if (void* kept = SDL_GetWindowData(window, kRootKey)) {
        root = static_cast<Window>(reinterpret_cast<uintptr_t>(kept));
        return true;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.root == None)
        return false;
    root = attributes.root;
    SDL_SetWindowData(window, kRootKey, reinterpret_cast<void*>(static_cast<uintptr_t>(root)));
    return true;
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
