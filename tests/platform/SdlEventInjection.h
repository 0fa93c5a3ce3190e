#pragma once
// Input put into SDL's event queue as the window system would deliver it, for tests of
// what lies above the shell's event pump.
#include "platform/window/Window.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace kt::platform::testing {

inline bool PushWindowFocus(const CWindow& window, bool gained)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window.GetSdlWindow());
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return SDL_PushEvent(&event) == 1;
}

inline bool PushMouseMotion(const CWindow& window, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window.GetSdlWindow());
    event.motion.x = x;
    event.motion.y = y;
    return SDL_PushEvent(&event) == 1;
}

constexpr uint8_t kLeftButton = SDL_BUTTON_LEFT;
constexpr uint8_t kMiddleButton = SDL_BUTTON_MIDDLE;
constexpr uint8_t kRightButton = SDL_BUTTON_RIGHT;

inline bool PushMouseButton(const CWindow& window, bool down, uint8_t button, int x, int y, uint8_t clicks = 1)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window.GetSdlWindow());
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
}

// A turn of whole notches, away from the user positive, at a point of the window.
inline bool PushMouseWheel(const CWindow& window, int notches, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(window.GetSdlWindow());
    event.wheel.y = notches;
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return SDL_PushEvent(&event) == 1;
}

} // namespace kt::platform::testing
