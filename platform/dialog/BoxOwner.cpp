#include "platform/dialog/BoxOwner.h"

#include <cstdint>

namespace kt::platform {

SDL_Window* AdoptOwnerWindow(unsigned long x11Window)
{
    if (x11Window == 0)
        return nullptr;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver && SDL_strcmp(driver, "x11") != 0)
        return nullptr;
    // Wrapped, not made: the box process never draws to it nor changes it.
    if (SDL_VideoInit("x11") != 0)
        return nullptr;
    return SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(x11Window)));
}

} // namespace kt::platform
