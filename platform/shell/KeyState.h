#pragma once
#include <cstdint>

namespace kt::platform {

// Whether a modifier key is held: VK_SHIFT, VK_CONTROL, VK_MENU (Alt) or VK_LWIN (Super),
// either side. Other keys are not tracked and read as released.
// The state is the one the event of the message last taken left, not the keyboard's of this
// moment: a chord typed faster than the frames are made (the modifier released before its
// key's message is handled) still reads as a chord, and so does a key held on since a
// chord's press after the modifier is let go (KeyModifiers.h). AltGr reads as no Alt.
bool IsModifierKeyHeld(uint16_t virtualKey);

// Whether the message now taken is a key's (or a character's) of a chord: its key was
// pressed with Ctrl, Alt or Super held, which its repeats, its release and the characters
// it typed still are after the modifier is let go. AltGr and Shift make no chord. Such a
// key answers no box and types nothing.
bool IsChordKeyMessage();

// The modifiers (SDL's bits) that the event of the message now taken stands for.
void SetMessageModifiers(uint16_t modifiers);

} // namespace kt::platform
