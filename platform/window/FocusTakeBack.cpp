/*
 * Decides what to do about the keyboard focus from a snapshot of who holds it and where the
 * pointer is; nothing here calls the display server. The caller keeps the heldLast flag from one
 * snapshot to the next. NoteKeyHolder updates it, DecideFocusMove reads it to choose a move, and
 * AfterMove gives the state that move leads to.
 */
#include "platform/window/FocusTakeBack.h"

namespace kt::platform {

bool KeysGoToGame(const SFocusState& state)
{
    return state.Focus == EFocusKind::Game ||
           (state.Focus == EFocusKind::UnderPointer && state.Pointer == EPointerOver::Game);
}

std::string DescribeFocus(const SFocusState& state)
{
    const char* holder = "another window";
    switch (state.Focus) {
    case EFocusKind::Game:
        holder = "the game's window";
        break;
    case EFocusKind::UnderPointer:
        holder = "the window under the pointer";
        break;
    case EFocusKind::Nobody:
        holder = "nobody";
        break;
    case EFocusKind::Root:
        holder = "the root window";
        break;
    case EFocusKind::OtherWindow:
        break;
    }
    const char* pointer = state.Pointer == EPointerOver::Game      ? "the game's window"
                          : state.Pointer == EPointerOver::Nothing ? "the bare desktop"
                                                                   : "another window";
    return std::string(holder) + ", the pointer over " + pointer;
}

void NoteKeyHolder(const SFocusState& state, bool& heldLast)
{
    // A state that fits neither branch leaves the flag alone: with the focus on nobody a true flag
    // stays true, so DecideFocusMove can still bring the keys back.
    if (KeysGoToGame(state))
        heldLast = true;
    else if (state.Focus == EFocusKind::OtherWindow ||
             (state.Focus == EFocusKind::UnderPointer && state.Pointer == EPointerOver::Other))
        heldLast = false;
}

EFocusMove DecideFocusMove(const SFocusState& state, bool heldLast, bool clicked)
{
    // Must come before the KeysGoToGame test, which is true for this focus as well and would
    // answer Stay even with the pointer on another window.
    if (state.Focus == EFocusKind::Game)
        return state.Pointer == EPointerOver::Other ? EFocusMove::HandToPointer : EFocusMove::Stay;
    if (KeysGoToGame(state))
        return EFocusMove::Stay;
    // A click counts whatever heldLast says, and even while another window holds the focus.
    if (clicked && state.Pointer == EPointerOver::Game)
        return EFocusMove::HandToPointer;
    if (!heldLast || state.Focus == EFocusKind::OtherWindow)
        return EFocusMove::Stay;
    // The game had the keys and nobody took them since: over the bare desktop it keeps
    // them; elsewhere they go where the pointer gives them, as without a manager.
    if (state.Pointer == EPointerOver::Nothing)
        return EFocusMove::TakeFocus;
    // Only UnderPointer, Nobody and Root get this far; with the first the keys already follow the
    // pointer.
    return state.Focus == EFocusKind::UnderPointer ? EFocusMove::Stay : EFocusMove::HandToPointer;
}

SFocusState AfterMove(SFocusState state, EFocusMove move)
{
    if (move == EFocusMove::TakeFocus)
        state.Focus = EFocusKind::Game;
    else if (move == EFocusMove::HandToPointer)
        state.Focus = EFocusKind::UnderPointer;
    return state;
}

} // namespace kt::platform
