/*
 * Moves a window in and out of the SDL full screen that changes the display's mode.
 * EnterDisplayMode tries the first listed mode with the exact size and four bytes a pixel, then
 * asks the display whether it took effect; failures after the window check end in
 * LeaveDisplayMode.
 */
#include "platform/window/DisplayModeSwitch.h"

#include "platform/window/Window.h"

#include <SDL.h>

namespace kt::platform {

bool EnterDisplayMode(CWindow& window, int width, int height)
{
    SDL_Window* sdl = window.GetSdlWindow();
    if (!sdl)
        return false;
    // A negative index means SDL could not tell the window's display, so the first one is used.
    const int display = SDL_GetWindowDisplayIndex(sdl) < 0 ? 0 : SDL_GetWindowDisplayIndex(sdl);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != width || mode.h != height ||
            SDL_BYTESPERPIXEL(mode.format) != 4)
            continue;
        // The mode is chosen before the switch, since SDL applies the window's stored mode on
        // going full screen.
        if (SDL_SetWindowDisplayMode(sdl, &mode) != 0 || SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0)
            break;
        SDL_DisplayMode current;
        if (SDL_GetCurrentDisplayMode(display, &current) == 0 && current.w == width && current.h == height)
            return true;
        break;
    }
    // Undoes a switch that went through but left the display at another size.
    LeaveDisplayMode(window);
    return false;
}

void LeaveDisplayMode(CWindow& window)
{
    SDL_Window* sdl = window.GetSdlWindow();
    if (sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(sdl, 0);
}

void LeaveMinimisingToProgram()
{
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

bool IsInDisplayMode(const CWindow& window)
{
    SDL_Window* sdl = window.GetSdlWindow();
    // The desktop-sized kind carries the same bit; only the exclusive kind changes the mode.
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}

} // namespace kt::platform
