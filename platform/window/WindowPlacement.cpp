/*
 * Carries the main window's place, frame and state between the shell and SDL, through a handle
 * fetched anew at each call. While there is no SDL window, the calls that change it through SDL do
 * nothing, and the readers answer false or a frame of 0. Placing by the frame's corner builds on
 * the borders read here, so both must rest on the frame SDL knows, not the one drawn.
 */
#include "platform/window/WindowPlacement.h"

#include "platform/window/BoxInputPause.h"
#include "platform/window/Window.h"
#include "platform/x11/ServerWindowSize.h"
#include "platform/x11/WindowManager.h"

#include <SDL.h>

namespace kt::platform {

// The place as SDL last recorded it, without asking the server; x and y are 0 when there is no
// window.
bool GetWindowPosition(const CWindow& window, int& x, int& y)
{
    x = y = 0;
    SDL_Window* sdl = window.GetSdlWindow();
    if (!sdl)
        return false;
    SDL_GetWindowPosition(sdl, &x, &y);
    return true;
}

bool GetServerWindowPosition(const CWindow& window, int& x, int& y)
{
    // SDL's record is the fallback, and it overwrites both values, so nothing of a failed server
    // read is left in them. False only where both fail.
    return ReadServerWindowOrigin(window.GetSdlWindow(), x, y) || GetWindowPosition(window, x, y);
}

void SetWindowPosition(CWindow& window, int x, int y)
{
    if (SDL_Window* sdl = window.GetSdlWindow())
        SDL_SetWindowPosition(sdl, x, y);
}

SWindowBorders GetWindowBorders(const CWindow& window)
{
    SWindowBorders borders;
    SDL_Window* sdl = window.GetSdlWindow();
    // SDL takes the sides in the order top, left, bottom, right. A failed call gives all 0, which
    // makes SetWindowFramePosition use its corner unchanged.
    if (!sdl || SDL_GetWindowBordersSize(sdl, &borders.Top, &borders.Left, &borders.Bottom, &borders.Right) != 0)
        borders = SWindowBorders();
    return borders;
}

void SetWindowFramePosition(CWindow& window, int x, int y)
{
    // SDL asks for its client-area place less the frame it knows of.
    const SWindowBorders known = GetWindowBorders(window);
    // With a known frame of 5 left and 30 top, a corner of 100, 50 is passed as 105, 80, and SDL's
    // subtraction brings it back to 100, 50.
    SetWindowPosition(window, x + known.Left, y + known.Top);
}

std::string GetWindowTitle(const CWindow& window)
{
    return window.GetTitle();
}

void SetWindowTitle(CWindow& window, const std::string& title)
{
    window.SetTitle(title);
}

void SetBordered(CWindow& window, bool bordered)
{
    if (SDL_Window* sdl = window.GetSdlWindow())
        SDL_SetWindowBordered(sdl, bordered ? SDL_TRUE : SDL_FALSE);
}

bool IsBordered(const CWindow& window)
{
    SDL_Window* sdl = window.GetSdlWindow();
    // False means either no frame or no window.
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS) == 0;
}

void MinimizeWindow(CWindow& window)
{
    if (SDL_Window* sdl = window.GetSdlWindow())
        SDL_MinimizeWindow(sdl);
}

void HideWindow(CWindow& window)
{
    if (SDL_Window* sdl = window.GetSdlWindow()) {
        // Done before the hide, while the window still shows.
        WithdrawAsBoxOwner(sdl);
        SDL_HideWindow(sdl);
    }
}


void SetAlwaysOnTop(CWindow& window, bool onTop)
{
    if (SDL_Window* sdl = window.GetSdlWindow())
        SDL_SetWindowAlwaysOnTop(sdl, onTop ? SDL_TRUE : SDL_FALSE);
}

void SetResizable(CWindow& window, bool resizable)
{
    if (SDL_Window* sdl = window.GetSdlWindow())
        SDL_SetWindowResizable(sdl, resizable ? SDL_TRUE : SDL_FALSE);
}

void RaiseWindow(CWindow& window)
{
    if (SDL_Window* sdl = window.GetSdlWindow())
        SDL_RaiseWindow(sdl);
}

void RestoreWindow(CWindow& window)
{
    if (SDL_Window* sdl = window.GetSdlWindow())
        SDL_RestoreWindow(sdl);
}

std::optional<bool> FollowKeyboardFocus(CWindow& window, SKeyboardFocusWatch& watch, bool clicked)
{
    return FollowKeyboardFocus(window.GetSdlWindow(), watch, clicked);
}

bool AskFullscreenAgain(CWindow& window)
{
    // The test comes first because the request also writes the full-screen state on the window,
    // which would then be stated for a windowed one.
    return window.IsFullscreen() && AskManagerForFullscreen(window.GetSdlWindow());
}

std::optional<bool> IsStatedFullscreen(const CWindow& window)
{
    return IsStatedFullscreen(window.GetSdlWindow());
}

bool IsWindowMinimized(const CWindow& window)
{
    SDL_Window* sdl = window.GetSdlWindow();
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

bool ConfinePointer(CWindow& window, const SClientRect* rect)
{
    SDL_Window* sdl = window.GetSdlWindow();
    if (!sdl)
        return false;
    // Null lifts the confinement and must be handled before rect is read below.
    if (!rect)
        return SDL_SetWindowMouseRect(sdl, nullptr) == 0;
    const SDL_Rect area{rect->X, rect->Y, rect->Width, rect->Height};
    return SDL_SetWindowMouseRect(sdl, &area) == 0;
}

} // namespace kt::platform
