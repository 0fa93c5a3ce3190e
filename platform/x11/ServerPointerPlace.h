#pragma once
// SDL keeps the pointer's place from the moves it tells, and tells none where the pointer
// came into the window by a crossing alone (a window over it went away, the window moved
// or changed size under it, the pointer jumped in from another window): it notes the place
// it came in at, so that the move to it, and any other there, looks like none. The clicks
// that follow without a move carry the place the pointer last moved to in the window,
// where the player did not click. The X server's crossings and clicks say where it is.
#include <X11/Xlib.h>
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>

namespace kt::platform {

class CServerPointerPlace {
public:
    // For the X window of the SDL window with that id.
    CServerPointerPlace(Window window, uint32_t windowId);

    // An X event that SDL is about to make its events of: the move to tell first where the
    // pointer came in, or is clicked, away from the place last told (its buttons those held).
    std::optional<SDL_Event> See(const XEvent& event, uint32_t buttonsHeld);
    // A click SDL made of the event last seen is where the server had it; a move told is
    // remembered.
    void Correct(SDL_Event& event);

private:
    struct SPlace {
        int X = 0;
        int Y = 0;
        bool operator==(const SPlace& other) const { return X == other.X && Y == other.Y; }
    };

    Window m_Window;
    uint32_t m_WindowId;
    std::optional<SPlace> m_Told;
    std::optional<SPlace> m_ClickPlace;
};

} // namespace kt::platform
