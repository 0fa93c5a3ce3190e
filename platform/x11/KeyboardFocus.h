#pragma once
#include "platform/x11/FocusMove.h"

#include <cstdint>
#include <optional>

struct SDL_Window;

// The keyboard's focus of the game's window on an X display, as a player means it (see
// FocusMove.h). SDL counts a window focused only on the server's news of a focus set
// on it: keys handed over by the pointer (PointerRoot, the usual state without a window
// manager) reach the window, but SDL never hears it has them, and the game would count
// itself inactive for good. The game tells SDL itself, as the server would.
namespace kt::platform {

// What is kept from one look to the next.
struct SKeyboardFocusWatch {
    // The game had the keys last (see NoteKeyHolder).
    bool HeldLast = true;
    bool Looked = false;
    bool ManagerRan = false;
    // The check window of the manager that ran, 0 for one that names none (twm): another
    // once a manager was replaced or restarted.
    unsigned long Manager = 0;
    SFocusState Seen;
    // SDL's ticks when SDL was last told of the focus.
    uint32_t ToldAt = 0;
};

// Once a pass of the main loop: where no window manager runs, hands the focus to the
// pointer as FocusMove.h says (clicked: a button was pressed in the window since the last
// look), and tells SDL whether the keys go to the window. Whether a manager runs; nothing
// where the server is not asked.
std::optional<bool> FollowKeyboardFocus(SDL_Window* window, SKeyboardFocusWatch& watch, bool clicked);

// A key press reached SDL while it counted no window focused, or a button press while the
// window was not told active: the server sent it to the window of this thread's OpenGL
// context, the pointer's keys reaching it before the game looked. SDL is told that the
// window has the keys, so that it also hears when they go.
void TellSdlKeysCame();

// A box of the game's own that held the keys is gone: where no manager runs, a focus the
// box left nowhere or on the game goes back to the pointer, as the game had the keys.
void GiveFocusBackAfterBox(SDL_Window* window);

// Shows a window made hidden. Where no manager runs SDL gives a window it shows the focus,
// set so that nobody has it once the window goes: the focus is put back as it was.
void ShowWithoutTakingFocus(SDL_Window* window);

// Before the window goes: a focus it holds is left to the pointer where no manager runs.
void LeaveFocusToPointer(SDL_Window* window);

} // namespace kt::platform
