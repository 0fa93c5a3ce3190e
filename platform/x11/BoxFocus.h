#pragma once
#include <string>

// The box's window is looked after by a process of its own beside the toolkit that draws
// it. Where no window manager hands out the keyboard, a new window does not get it: the
// program that raised the box keeps it, and Return and Escape would never reach the box.
// And the toolkit answers Return and Escape whatever else is held, where a chord (Alt,
// Ctrl or Super with the key) must answer no box.
namespace kt::platform {

// In the box process, before the box is drawn: once a window of that title shows on the
// X display, the keys of a chord are kept from it (and a key of its held since before it
// had the keyboard, till that key is let go), and it is kept in front of the program's X
// window, shown or not (0 for none; see BoxFront.h). Returns once the display is watched
// (at once where there is no X display). The watching is done by a process of its own,
// which ends with the box process (the box process's fork handler sees to it), so the box
// process itself keeps no thread and no display connection for it.
void WatchBoxWindow(const std::string& title, unsigned long program);

} // namespace kt::platform
