#pragma once
// The keys on each of the X server's eight modifiers, by their symbols' names: what tells
// which modifier holds Alt, which Super and which AltGr (ModifierChords.h).
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace kt::platform {

// The names of the keysyms (plain and shifted: Meta is Alt's shifted symbol on many
// keyboards) of the keys on each of the eight modifiers, read in that group (layout).
std::vector<std::vector<std::string>> KeysymsOnModifiers(Display* display, unsigned group);

} // namespace kt::platform
