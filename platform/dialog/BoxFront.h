#pragma once
// A box that must be answered stays in front of the program that raised it. Most window
// managers keep a dialog above the window it names as its owner, but not all: i3 stacks
// its floating windows by the last click, and icewm gives the owner the keyboard on a
// click while the box stays above it. Whatever the manager does with a click on the
// owner, the box asks to be raised and activated again; a focus or a stacking that went
// to another application is left alone.
#include <X11/Xlib.h>

namespace kt::platform {

// The events of the box's window that tell of it losing the keyboard or being covered.
constexpr long kBoxFrontEvents = FocusChangeMask | VisibilityChangeMask;

// The box's window and the owner's, on the watching process's connection (see BoxFocus.h).
struct SBoxFront {
    Window Box = None;
    Window Owner = None;
    bool Managed = false;
    // A window of this process's own, unmapped, whose property changes tell the server's time.
    Window Clock = None;
};

// Given each event of the box's window: when it lost the keyboard to its owner, or is
// covered while its owner is stacked above it, it is brought back to the front and given
// the keyboard.
void KeepBoxInFront(Display* display, SBoxFront& front, const XEvent& event);

} // namespace kt::platform
