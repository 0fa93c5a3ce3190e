#include "platform/x11/ServerKeyModifiers.h"

#include "platform/x11/ModifierChords.h"
#include "platform/x11/ModifierKeysyms.h"

#include <X11/XKBlib.h>

namespace kt::platform {
namespace {

uint16_t ChordOfPress(const XKeyEvent& press)
{
    const unsigned modifiers = press.state & 0xFFu;
    // Shift and Caps Lock make no chord, and need no look at the keyboard's map.
    if ((modifiers & ~static_cast<unsigned>(ShiftMask | LockMask)) == 0)
        return 0;
    // Read in the layout of the press, which its state names.
    const unsigned group = XkbGroupForCoreState(press.state);
    return ChordOfState(modifiers, ChordOfEachModifier(KeysymsOnModifiers(press.display, group)));
}

} // namespace

void CServerKeyChord::See(const XEvent& event)
{
    m_PressChord.reset();
    if (event.type == KeyPress)
        m_PressChord = ChordOfPress(event.xkey);
}

void CServerKeyChord::Correct(SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN || !m_PressChord)
        return;
    event.key.keysym.mod = static_cast<uint16_t>(event.key.keysym.mod | *m_PressChord);
    m_PressChord.reset();
}

} // namespace kt::platform
