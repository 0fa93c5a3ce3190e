#pragma once
#include <optional>

struct SDL_Window;

// The window manager as the game meets it on an X display: whether one runs, and what the
// game does in its place where none does.
namespace kt::platform {

// Whether a window manager runs on the window's display; nothing where the server is not
// asked (other video drivers).
std::optional<bool> WindowManagerRuns(SDL_Window* window);

// A full-screen request on X11 is a message to the window manager; where none runs the
// window is moved and sized over the display area here and raised. False with a
// manager, or where the server is not asked.
bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height);

// Asks the window manager to show the window full screen, as one that starts after the
// request was made (which nobody carried out) needs to be asked: the window's state
// says it to a manager that takes the window on, a message to one that has already.
// False where the server is not asked.
bool AskManagerForFullscreen(SDL_Window* window);

// Whether the window's state shows it full screen, as the window manager keeps that state
// (also when the manager switched by itself: its own key, a command sent to it). Without a
// manager the state is only what was last asked. Nothing where the server is not asked.
std::optional<bool> IsStatedFullscreen(SDL_Window* window);

} // namespace kt::platform
