#pragma once
// SDL learns which modifiers are held only from the key events and the focus changes it
// takes. A modifier pressed while another client holds the keyboard (a window manager's
// grab on Super, or on Ctrl+Alt with a key) goes to that client, and SDL passes over the
// focus the grab moves (as someone's hot key): once the grab ends, the modifier still held,
// SDL tells the next keys without it. The X server's key press itself says what was held
// at it. (One let go under the grab SDL learns of: it reads the keyboard when the grab ends.)
#include <X11/Xlib.h>
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>

namespace kt::platform {

class CServerKeyChord {
public:
    // An X event that SDL is about to make its events of.
    void See(const XEvent& event);
    // A key press SDL made of the event last seen carries, besides the modifiers SDL knows
    // of, the chord ones (Ctrl, Alt, Super; ModifierChords.h) the server says were held.
    void Correct(SDL_Event& event);

private:
    std::optional<uint16_t> m_PressChord;
};

} // namespace kt::platform
