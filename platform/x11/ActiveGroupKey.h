#pragma once
// A key's symbol as the keyboard reads it now: in the group (layout) that is active, not
// always the first. With two layouts the same key is right Alt in one and AltGr in the
// other (keycode 108 under "us,de").
#include <X11/Xlib.h>

namespace kt::platform {

// The symbol of the key at that level (0 plain, 1 with Shift) in the keyboard's active
// group, wrapped into the key's own groups as the server does; NoSymbol where it has none.
KeySym KeysymInActiveGroup(Display* display, KeyCode code, int level);

// The same in the group given (0 to 3), as a key event's state names the one of its time.
KeySym KeysymInGroup(Display* display, KeyCode code, int level, unsigned group);

// The keyboard's active group now.
unsigned ActiveGroup(Display* display);

} // namespace kt::platform
