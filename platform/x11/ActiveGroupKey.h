#pragma once
// A key's symbol as the keyboard reads it now: in the group (layout) that is active, not
// always the first. With two layouts the same key is right Alt in one and AltGr in the
// other (keycode 108 under "us,de").
#include <X11/Xlib.h>

namespace kt::platform {

// The symbol of the key at that level (0 plain, 1 with Shift) in the keyboard's active
// group, wrapped into the key's own groups as the server does; NoSymbol where it has none.
KeySym KeysymInActiveGroup(Display* display, KeyCode code, int level);

} // namespace kt::platform
