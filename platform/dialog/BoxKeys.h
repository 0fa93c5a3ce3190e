#pragma once
// A key chord is not the key alone: Return or Escape typed with Alt, Ctrl or Super held
// answers no box. The box's toolkit looks at the key only, so the chords are kept from it.
// They are kept by passive grabs: the grab a chord starts holds the keyboard till its key
// is let go, so the key's repeats after the modifier's release (which carry no modifier)
// are kept from the box too. AltGr (ISO_Level3_Shift, on no modifier Alt is on) makes no
// chord, as in the game.
#include <string>
#include <vector>

namespace kt::platform {

// The X modifier bits (1 << index, index 0 to 7: Shift, Lock, Control, Mod1 to Mod5) that
// hold a box's keys back: Control, and each modifier that an Alt, Meta, Super or Hyper key
// is on, from the names of the keysyms of the keys on each of the eight modifiers.
unsigned ChordModifiers(const std::vector<std::vector<std::string>>& keysymsOnModifier);

// Every state of the eight modifiers that holds one of those bits, whatever else is held
// (Shift, Caps Lock, Num Lock): the states in which a key is kept from the box.
std::vector<unsigned> ChordStates(unsigned chordModifiers);

} // namespace kt::platform
