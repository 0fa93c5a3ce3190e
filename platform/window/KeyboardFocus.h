#pragma once
#include "platform/window/FocusTakeBack.h"

#include <cstdint>
#include <memory>
#include <optional>

struct SDL_Window;

// The keyboard's focus of the game's window on an X display, as a player means it (see
// FocusTakeBack.h). SDL counts a window focused only on the server's news of a focus set
// on it: keys handed over by the pointer (PointerRoot, the usual state without a window
// manager) reach the window, but SDL never hears it has them, and the game would count
// itself inactive for good. The game tells SDL itself, as the server would.
namespace kt::platform {

class CFocusHandBack;

// What is kept from one look to the next.
struct SKeyboardFocusWatch {
    // The game had the keys last; a window that shows is owed them.
    bool HeldLast = true;
    bool Looked = false;
    bool ManagerRan = false;
    SFocusState Seen;
    // SDL's ticks when SDL was last told of the focus.
    uint32_t ToldAt = 0;
    // Hands a focus the game holds over between two looks (see FocusHandBack.h).
    std::shared_ptr<CFocusHandBack> HandBack;
};

// Once a pass of the main loop: where no window manager runs, takes or hands over the
// focus as FocusTakeBack.h says (clicked: a button was pressed in the window since the
// last look), and tells SDL whether the keys go to the window. Whether a manager runs;
// nothing where the server is not asked.
std::optional<bool> FollowKeyboardFocus(SDL_Window* window, SKeyboardFocusWatch& watch, bool clicked);

// A box of the game's own that held the keys is gone: where no manager runs they come back
// as to a window that still holds them.
void GiveFocusBackAfterBox(SDL_Window* window);

// Shows a window made hidden. Where no manager runs SDL gives a window it shows the focus,
// set so that nobody has it once the window goes: the focus is put back as it was.
void ShowWithoutTakingFocus(SDL_Window* window);

// Before the window goes: a focus it holds is left to the pointer where no manager runs.
void LeaveFocusToPointer(SDL_Window* window);

} // namespace kt::platform
