#pragma once
// The X display and window under an SDL window, for the few requests SDL does not make.
#include <SDL.h>
#include <SDL_syswm.h>

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
// False where the window is not on an X display.
bool GetX11Window(SDL_Window* window, Display*& display, Window& handle);
#endif

} // namespace kt::platform
