#pragma once
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>

// The modifiers a key event stands for, which are not always those it carries.
// - A key chord is not the key alone, for as long as the key is held: the repeats of a key
//   pressed with Ctrl, Alt or Super carry no modifier once that is let go. A key is
//   remembered as a chord from its press to its release: its repeats, its release and the
//   characters it types carry the modifiers of its press too.
// - AltGr is no Alt. SDL reports X's ISO_Level3_Shift as right Alt; where the X server
//   says the key is AltGr, the key and the modifier are told as SDL tells Mode_switch
//   (SDLK_MODE, KMOD_MODE), as the box process sees them.
// - A key pressed with a modifier whose own press SDL never took (another client held the
//   keyboard then, as a window manager does for its hot keys) carries it all the same: SDL
//   is told what the X server says was held (ServerKeyModifiers.h).
namespace kt::platform {

class CKeyModifiers {
public:
    // Whether the right Alt just pressed is AltGr (asked once per press).
    using AltGrQuery = std::function<bool()>;

    // Sets a key event's modifiers (and the AltGr key's own code) to what it stands for,
    // and returns the modifiers of the event: for characters typed, those of the key press
    // that typed them; for other events, SDL's state of now (given) as AltGr leaves it.
    uint16_t Take(SDL_Event& event, uint16_t stateNow, const AltGrQuery& isAltGr);

private:
    uint16_t AsAltGrLeaves(uint16_t modifiers) const;

    // The chord modifiers of each key held since a press made it a chord.
    std::map<SDL_Scancode, uint16_t> m_Chords;
    // The modifiers of the last key pressed, which the characters after it were typed with.
    uint16_t m_LastPress = 0;
    bool m_AltGrHeld = false;
};

// The modifiers that make a key a chord: Ctrl, Alt and Super (Shift and AltGr leave it plain).
constexpr uint16_t kChordModifiers = KMOD_CTRL | KMOD_ALT | KMOD_GUI;

} // namespace kt::platform
