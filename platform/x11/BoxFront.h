#pragma once
// A box that must be answered stays in front of the program that raised it, as an owned
// dialog does on Windows: while it waits, its owner never holds the keyboard. Most window
// managers keep a dialog above the window it names as its owner, but not all: i3 stacks
// its floating windows by the last click, icewm gives the owner the keyboard on a click,
// and a taskbar, a focus key or focus following the pointer can make the owner active
// long after the box lost the keyboard to something else. Whenever the owner is made
// active, by whatever path, the box is made active in its place; a focus or a stacking
// that went to another application is left alone.
#include <X11/Xlib.h>

#include <chrono>

namespace kt::platform {

// The events of the box's window that tell of it losing the keyboard or being covered.
constexpr long kBoxFrontEvents = FocusChangeMask | VisibilityChangeMask;
// The events of the owner's window that tell of it taking the keyboard.
constexpr long kBoxOwnerEvents = FocusChangeMask;
// The events of the root window that tell of the manager's active window changing.
constexpr long kBoxRootEvents = PropertyChangeMask;

// The box's window and the owner's, on the watching process's connection (see BoxFocus.h).
struct SBoxFront {
    Window Box = None;
    Window Owner = None;
    bool Managed = false;
    // A window of this process's own, unmapped, whose property changes tell the server's time.
    Window Clock = None;
    // The returns lately made: a manager that gives the owner the keyboard back each time
    // is let win after a few, rather than fought for ever.
    std::chrono::steady_clock::time_point ReturnsSince{};
    // A return asked for and not yet seen through (the box given the keyboard), since when.
    bool Asked = false;
    std::chrono::steady_clock::time_point AskedAt{};
    // Taken off the screen to be shown again, till it shows.
    bool Reshowing = false;
    int Returns = 0;
};

// Given each event of the box's, the owner's and the root window (and the box's mapping):
// when the owner took the keyboard or was made the active window, the box lost the
// keyboard to it, or the box is covered while its owner is stacked above it, the box is
// brought back to the front and given the keyboard, its owner's screen mode left as it is.
void KeepBoxInFront(Display* display, SBoxFront& front, const XEvent& event);

} // namespace kt::platform
