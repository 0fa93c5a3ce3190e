#pragma once
struct SDL_Window;

namespace kt::platform {

// The X window under an SDL window, by the number another process names it by; 0 where
// it is on no X display.
unsigned long X11WindowId(SDL_Window* window);
// The connection the window's events come by, to wait on; -1 where it is on no X display.
int X11ConnectionOf(SDL_Window* window);

} // namespace kt::platform
