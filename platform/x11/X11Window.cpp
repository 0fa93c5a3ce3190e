/*
 * Resolves an SDL window to its X display, handle and root, or to nothing when SDL reports no X
 * window or its attributes cannot be read. The root is kept in the SDL window's own data, which
 * spares later calls the round trip.
 */
#include "platform/x11/X11Window.h"

#include <cstdint>

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
std::optional<SX11Window> FindX11Window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads this version to know the structure's layout, so it is set before the query.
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
    // A failure keeps nothing, so the next call asks again.
    if (XGetWindowAttributes(found.display, found.handle, &attributes) == 0 || attributes.root == None)
        return std::nullopt;
    found.root = attributes.root;
    SDL_SetWindowData(window, kRootKey, reinterpret_cast<void*>(static_cast<uintptr_t>(found.root)));
    return found;
}
#endif

} // namespace kt::platform
