#pragma once
#include <string>

// Where no window manager hands out the keyboard, a new window does not get it: the
// program that raised the box keeps it, and Return and Escape would never reach the box.
namespace kt::platform {

// In the box process, before the box is drawn: once a window of that title shows on an X
// display with no window manager, it is given the keyboard. Returns once the display is
// watched (at once where there is nothing to do). The watching is done by a process of
// its own, which ends with the box process (the box process's fork handler sees to it),
// so the box process itself keeps no thread and no display connection.
void TakeFocusWhenShown(const std::string& title);

} // namespace kt::platform
