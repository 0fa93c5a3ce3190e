/*
 * Rewrites key events in place so that repeats, releases and typed text keep the modifiers of
 * their press. Take must see events in the order they happened, because held chords, the last
 * press and the AltGr flag carry over between calls.
 */
#include "platform/shell/KeyModifiers.h"

namespace kt::platform {
namespace {

bool IsModifierKey(SDL_Scancode scancode)
{
    return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI;
}

} // namespace

uint16_t CKeyModifiers::AsAltGrLeaves(uint16_t modifiers) const
{
    if (m_AltGrHeld && (modifiers & KMOD_RALT))
        modifiers = static_cast<uint16_t>((modifiers & ~KMOD_RALT) | KMOD_MODE);
    return modifiers;
}

uint16_t CKeyModifiers::Take(SDL_Event& event, uint16_t stateNow, const AltGrQuery& isAltGr)
{
    if (event.type == SDL_TEXTINPUT)
        return m_LastPress;
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return AsAltGrLeaves(stateNow);
    SDL_Keysym& key = event.key.keysym;
    const bool down = event.type == SDL_KEYDOWN;
    if (key.scancode == SDL_SCANCODE_RALT) {
        // Repeats and the release reuse the answer given at the press.
        if (down && !event.key.repeat)
            m_AltGrHeld = isAltGr && isAltGr();
        if (m_AltGrHeld) {
            key.sym = SDLK_MODE;
            key.scancode = SDL_SCANCODE_MODE;
        }
    }
    key.mod = AsAltGrLeaves(key.mod);
    if (key.scancode == SDL_SCANCODE_MODE && !down)
        m_AltGrHeld = false;

    if (!IsModifierKey(key.scancode) && key.scancode != SDL_SCANCODE_MODE) {
        // Press C with Ctrl and Ctrl is stored; a repeat after Ctrl is released carries none but
        // gets it back below, and C's release forgets it. A fresh plain press also clears an entry
        // whose release never came.
        const uint16_t chordOfPress = key.mod & kChordModifiers;
        if (down && !event.key.repeat && chordOfPress != 0)
            m_Chords[key.scancode] = chordOfPress;
        else if (down && !event.key.repeat)
            m_Chords.erase(key.scancode);
        const auto chord = m_Chords.find(key.scancode);
        if (chord != m_Chords.end()) {
            key.mod = static_cast<uint16_t>(key.mod | chord->second);
            if (!down)
                m_Chords.erase(chord);
        }
    }
    if (down)
        m_LastPress = key.mod;
    return key.mod;
}

} // namespace kt::platform
