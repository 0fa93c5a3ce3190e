#pragma once
// The X server's modifiers as a key event's state holds them, and the keys a virtual X
// server puts on each: for the tests of what makes a key a chord.
#include <string>
#include <vector>

namespace kt::platform::testing::xstate {

enum : unsigned {
    Shift = 1u << 0,
    Lock = 1u << 1,
    Control = 1u << 2,
    Mod1 = 1u << 3,
    Mod2 = 1u << 4,
    Mod3 = 1u << 5,
    Mod4 = 1u << 6,
    Mod5 = 1u << 7,
    // The keyboard's second layout active (the state's group bits).
    SecondGroup = 1u << 13,
};

// The names of the keysyms of the keys on each of the eight modifiers.
using Keymap = std::vector<std::vector<std::string>>;

// A virtual X server's: Alt and Meta on Mod1, Num Lock on Mod2, Super and Hyper on Mod4,
// AltGr on Mod5.
inline const Keymap kVirtualServer = {{"Shift_L", "Shift_R"}, {"Caps_Lock"}, {"Control_L", "Control_R"},
                                      {"Alt_L", "Meta_L", "Alt_R", "Meta_R"}, {"Num_Lock"}, {},
                                      {"Super_L", "Super_R", "Hyper_L"}, {"ISO_Level3_Shift", "Mode_switch"}};

} // namespace kt::platform::testing::xstate
