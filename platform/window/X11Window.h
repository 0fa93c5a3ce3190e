#pragma once
// The X display and window under an SDL window, for the few requests SDL does not make.
#include <SDL.h>
#include <SDL_syswm.h>

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
// False where the window is not on an X display.
bool GetX11Window(SDL_Window* window, Display*& display, Window& handle);
// The same with the root window of the screen the window is on: the pointer, the focus
// and the window manager are that screen's, whichever screen is the display's first.
bool GetX11Window(SDL_Window* window, Display*& display, Window& handle, Window& root);
#endif

// Before the video connection: where the display names a screen after the first (":0.1"
// the second), SDL is shown only that one, so that its windows open there.
void KeepVideoToNamedScreen();

} // namespace kt::platform
