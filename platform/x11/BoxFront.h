#pragma once
// A box that must be answered stays in front of the program that raised it, as an owned
// dialog does on Windows: while it waits, its owner never holds the keyboard. Managers
// differ in everything a box could ask of them (i3 stacks its floating windows by the
// last click, dwm only marks a window asking to be activated, twm, 9wm and wm2 know no
// such request, fvwm's keyboard follows the pointer, vtwm hands it to the pointer and no
// focus event tells when the pointer reaches the owner), and a click, a taskbar, a focus
// key or the pointer can give the owner the keyboard long after the box showed. So one rule,
// where every one of these paths ends: whenever the owner (shown or not yet) gets the
// keyboard, or covers the box, the box is shown anew, as every manager puts a window
// newly shown in front; and whenever the box is shown, the first time or again, it takes
// the keyboard, unless another application holds it. A focus or a stacking that went to
// another application is left alone.
#include <X11/Xlib.h>

#include <chrono>
#include <vector>

namespace kt::platform {

// The events of the box's window that tell of it being shown, losing the keyboard or
// being covered.
constexpr long kBoxFrontEvents = FocusChangeMask | VisibilityChangeMask | StructureNotifyMask | PropertyChangeMask;
// The events of the owner's window that tell of it taking the keyboard: the pointer
// entering it too, where the keys follow the pointer (PointerRoot: vtwm) and no focus
// event tells.
constexpr long kBoxOwnerEvents = FocusChangeMask | EnterWindowMask;

// The box's window and the owner's, on the watching process's connection (see BoxFocus.h).
struct SBoxFront {
    Window Box = None;
    // The program's window, also while it is not shown yet (the box raised as the program
    // starts names no owner to the manager, but that window may be shown and activated
    // from outside while the box waits).
    Window Owner = None;
    bool Managed = false;
    // A window of this process's own, unmapped, whose property changes tell the server's time.
    Window Clock = None;
    // The returns lately made: a manager that gives the owner the keyboard back each time
    // is let win after a few, rather than fought for ever.
    std::chrono::steady_clock::time_point ReturnsSince{};
    int Returns = 0;
    // Taken off the screen to be shown again, till it shows.
    bool Reshowing = false;
    // Shown (mapped) and not yet viewable: it takes the keyboard once it is.
    bool Showing = false;
    // The states the box was first shown in (modal, off the taskbar), but the manager's
    // own: a manager drops them all when the box is withdrawn, so each showing again
    // states them anew. Read at the first showing.
    std::vector<unsigned long> States;
    bool StatesRead = false;
};

// Given each event of the box's and the owner's window: keeps the rule above.
void KeepBoxInFront(Display* display, SBoxFront& front, const XEvent& event);

} // namespace kt::platform
