#pragma once

// Where no window manager runs, nobody but the programs moves the keyboard's focus: a
// window that lost it to a manager that ended gets it back only by asking.
namespace kt::platform {

// Who has the keyboard while the game's window lacks it. Under "the pointer's window"
// (PointerRoot) keys go to the top-level window under the pointer: the usual state
// without a manager.
enum class EFocusHolder {
    Game,                // the game's own window (the news is on its way to SDL)
    Nobody,              // None: keys go nowhere
    Root,                // the root window
    PointerOverGame,     // the pointer's window, the pointer over the game's
    PointerOverNothing,  // the pointer's window, the pointer over the bare root
    PointerOverOther,    // the pointer's window, the pointer over another top-level window
    OtherWindow,         // another window holds it
};

// Whether the game asks for the focus back: where nobody holds it, or where the pointer
// decides and the game held the focus when the manager went. Never from another window,
// nor from under the pointer of one: that would take another application's keyboard.
bool ShouldTakeFocusBack(EFocusHolder holder, bool heldWhenManagerWent);

} // namespace kt::platform
