#pragma once
#include <optional>

struct SDL_Window;

// The window manager as the game meets it on an X display: whether one runs, and what the
// game does in its place where none does.
namespace kt::platform {

// A full-screen request on X11 is a message to the window manager; where none runs the
// window is moved and sized over the display area here and raised. False with a
// manager, or where the server is not asked.
bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height);

// Where the window manager offers no full screen of its own (_NET_WM_STATE_FULLSCREEN not
// among its _NET_SUPPORTED: twm, vtwm, wm2, 9wm, miwm, afterstep), the window is asked to
// cover the area as programs did before managers offered it: no decoration (the Motif
// hint), its client area placed itself (static gravity) at the area's corner and size,
// the frame's edges beyond the screen. Also where none runs. False where the manager
// makes full screen itself, or the server is not asked; whether the window came to
// cover the area is the manager's to decide (see CoversArea).
bool CoverAreaForManager(SDL_Window* window, int x, int y, int width, int height);
// Takes back what CoverAreaForManager asked of the manager (the decoration, the gravity),
// before the window is placed as a window again.
void UncoverArea(SDL_Window* window);

// Whether the window covers the area: shown, its client area at the area's corner with
// its size, so that no frame of a manager's shows on it. The one reading of "full screen",
// whichever way the window got there. Nothing where the window does not show, or the
// server is not asked.
std::optional<bool> CoversArea(SDL_Window* window, int x, int y, int width, int height);

// Asks the window manager to show the window full screen, as one that starts after the
// request was made (which nobody carried out) needs to be asked: the window's state
// says it to a manager that takes the window on, a message to one that has already.
// False where the server is not asked.
bool AskManagerForFullscreen(SDL_Window* window);

// Lets a manager make the window full screen: a window whose least and largest sizes are
// equal is one that never changes size to fvwm, awesome, metacity and mutter, full screen
// neither. Its size hints say neither while full screen (SDL puts them back as the window
// leaves it, or is sized). A manager that found the last hints at odds with the window's
// size (fvwm) reads new ones only at the window's next configure request: one that
// changes nothing follows.
void FreeSizeForFullscreen(SDL_Window* window);

// Whether the window's state shows it full screen, as the window manager keeps that state.
// Nothing where the server is not asked.
std::optional<bool> IsStatedFullscreen(SDL_Window* window);

} // namespace kt::platform
