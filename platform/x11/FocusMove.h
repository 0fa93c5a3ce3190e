#pragma once
#include <string>

// Who gets the keys, and what the game does about it. A window manager moves the keyboard's
// focus by itself; where none runs, nobody but the programs does, and the keys go to the
// window under the pointer (PointerRoot) unless a program holds the focus. The game then
// leaves the keys to the pointer: it never keeps the focus on its own window, and where a
// click on it finds the focus held elsewhere, it puts back PointerRoot. The server then
// sends each key to the window under the pointer at the moment it is typed, and nothing
// needs to guess when the pointer moved on.
namespace kt::platform {

// Where the display server sends the keys.
enum class EFocusKind {
    Game,        // the game's own window
    UnderPointer, // PointerRoot: the top-level window under the pointer
    Nobody,      // None: nowhere
    Root,        // the root window: the keys go to the window under the pointer, as with
                 // PointerRoot, while the pointer is on the root's screen
    OtherWindow, // another window holds it
};

// The top-level window under the pointer.
enum class EPointerOver {
    Game,
    Nothing,     // the bare desktop
    Other,       // another application's window
    OtherScreen, // another screen of the display: its windows get what the pointer hands over
};

struct SFocusState {
    EFocusKind Focus = EFocusKind::UnderPointer;
    EPointerOver Pointer = EPointerOver::Nothing;

    bool operator==(const SFocusState& other) const { return Focus == other.Focus && Pointer == other.Pointer; }
    bool operator!=(const SFocusState& other) const { return !(*this == other); }
};

// Whether the keys go to the window under the pointer (PointerRoot, or the root window's
// focus with the pointer on its screen), whatever window that is.
bool PointerHandsKeys(const SFocusState& state);

bool KeysGoToGame(const SFocusState& state);

// In words, for the log: "the window under the pointer, the pointer over the bare desktop".
std::string DescribeFocus(const SFocusState& state);

// "Held last": the game had the keys last. Set while they go to it, cleared once they go to
// another window (held by it, or handed to it by the pointer); a focus nobody holds and the
// bare desktop under the pointer change nothing.
void NoteKeyHolder(const SFocusState& state, bool& heldLast);

enum class EFocusMove {
    Stay,
    HandToPointer, // PointerRoot: the keys follow the pointer
};

// What the game does. managed: a window manager runs, and moves the focus itself. clicked:
// a button was pressed in the game's window since the last look. Where no manager runs, a
// focus on the game's own window (set by SDL as it shows a window, or left by a manager
// that ended) goes to the pointer at once; a click on the game where another window or
// nobody holds the focus gives the pointer the keys, so the game gets them; a focus that
// sends the keys nowhere (nobody's, or the root's with the pointer beyond its screen) goes
// back to the pointer where the game had the keys last. Another window's focus is never
// moved but by a click on the game.
EFocusMove DecideFocusMove(const SFocusState& state, bool managed, bool heldLast, bool clicked);

// The state a move leaves.
SFocusState AfterMove(SFocusState state, EFocusMove move);

} // namespace kt::platform
