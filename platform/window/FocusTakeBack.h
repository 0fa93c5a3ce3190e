#pragma once
#include <string>

// Who gets the keys, and what the game does about it. A window manager moves the keyboard's
// focus by itself; where none runs, nobody but the programs does, and the keys go to the
// window under the pointer (PointerRoot) unless a program holds the focus. The game then
// follows the player: it takes the keys on a click on it, keeps them where it still holds
// them, and never takes them from another application's window.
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
    TakeFocus,     // the game's window holds the focus (given back to the pointer when it ends)
    HandToPointer, // PointerRoot: the keys follow the pointer
};

// What the game does where no window manager runs. clicked: a button was pressed in the
// game's window since the last look. The focus held by the game is handed to the pointer
// once the pointer rests on another window or on another screen, so the keys follow it
// there; over the bare desktop the game keeps what it held, and takes back a focus nobody
// holds, only where it held the keys last. A click on the game gives it the keys (the
// pointer's, on it).
EFocusMove DecideFocusMove(const SFocusState& state, bool heldLast, bool clicked);

// The state a move leaves.
SFocusState AfterMove(SFocusState state, EFocusMove move);

} // namespace kt::platform
