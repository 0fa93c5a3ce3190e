#pragma once
// Which of the X server's eight modifiers make a key a chord, in SDL's modifier bits:
// Control is Ctrl, a modifier an Alt or Meta key is on is Alt, one a Super or Hyper key is
// on is Super. AltGr (ISO_Level3_Shift, Mode_switch, on a modifier of its own), Shift and
// the locks make none. The server's state names no side: a modifier is told as its left key.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kt::platform {

// The SDL bits (KMOD_LCTRL, KMOD_LALT, KMOD_LGUI, or none) each of the eight modifiers
// stands for, by index (0 to 7: Shift, Lock, Control, Mod1 to Mod5).
using ModifierChords = std::array<uint16_t, 8>;

// From the names of the keysyms of the keys on each of the eight modifiers.
ModifierChords ChordOfEachModifier(const std::vector<std::vector<std::string>>& keysymsOnModifier);

// The chord a key event's state stands for (the modifiers held at the event, as the server
// sends them; the bits above the eight modifiers, the group's, are passed over).
uint16_t ChordOfState(unsigned state, const ModifierChords& chords);

// The X modifier bits (1 << index) that make a key a chord: Control, and each modifier an
// Alt, Meta, Super or Hyper key is on, from the same names.
unsigned ChordModifiers(const std::vector<std::vector<std::string>>& keysymsOnModifier);

// Every state of the eight modifiers that holds one of those bits, whatever else is held
// (Shift, Caps Lock, Num Lock): the states in which a key is a chord (a box's key is kept
// from it in each by a grab).
std::vector<unsigned> ChordStates(unsigned chordModifiers);

} // namespace kt::platform
