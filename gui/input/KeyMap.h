#pragma once
#include <cstdint>

namespace kt::gui {

// The key codes of the named keys, as widgets receive them. Digits and letters keep
// their upper-case character codes.
enum EKeyCode : int {
    KeyNone = 0,
    KeyLeft = 10000,
    KeyRight = 10001,
    KeyUp = 10002,
    KeyDown = 10003,
    KeyHome = 10004,
    KeyEnd = 10005,
    KeyPageUp = 10006,
    KeyPageDown = 10007,
    KeyInsert = 10008,
    KeyDelete = 10009,
    KeySpace = 10010,
    KeyBackspace = 10011,
    KeyEnter = 10012,
    KeyTab = 10013,
    KeyEscape = 10014,
    KeyF1 = 10015, // to KeyF12 = 10026
    KeyF12 = 10026,
    KeySlash = 10027,
    KeyMinus = 10029,
    KeyEquals = 10030,
};

// Modifier bits of key and pointer events.
enum : int { ModifierShift = 1, ModifierControl = 2, ModifierAlt = 4, ModifierSuper = 8 };

// A key pressed with Ctrl, Alt or Super held is part of a chord (Alt+Enter switches the
// screen mode): it answers no box and types nothing into a field. Shift leaves it plain.
bool IsChord(int modifiers);

// The key code of a virtual key; 0 for keys without one (the numeric keypad among them).
int MapVirtualKey(int virtualKey);

} // namespace kt::gui
