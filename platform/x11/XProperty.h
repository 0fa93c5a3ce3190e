#pragma once
#include <X11/Xlib.h>

#include <vector>

namespace kt::platform {

// The 32-bit items (atoms, cardinals, windows) of a window's property of that type, at
// most `most` of them; none where the window has no such property.
std::vector<unsigned long> ReadProperty32(Display* display, Window window, Atom property, Atom type, long most);

} // namespace kt::platform
