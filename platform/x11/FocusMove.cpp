/*
 * Decides from one reading of focus and pointer who gets the keys and whether the focus should
 * move, without asking the display server itself. The caller keeps the heldLast flag:
 * NoteKeyHolder updates it, and DecideFocusMove relies on it. AfterMove then gives the state that
 * a move made leaves behind.
 */
#include "platform/x11/FocusMove.h"

namespace kt::platform {
namespace {

bool OverAnotherApplication(EPointerOver pointer)
{
    return pointer == EPointerOver::Other || pointer == EPointerOver::OtherScreen;
}

} // namespace

bool PointerHandsKeys(const SFocusState& state)
{
    // The root holds the keys for the windows of its own screen only.
    return state.Focus == EFocusKind::UnderPointer ||
           (state.Focus == EFocusKind::Root && state.Pointer != EPointerOver::OtherScreen);
}

bool KeysGoToGame(const SFocusState& state)
{
    return state.Focus == EFocusKind::Game || (PointerHandsKeys(state) && state.Pointer == EPointerOver::Game);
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
    const char* pointer = "the pointer over another window";
    switch (state.Pointer) {
    case EPointerOver::Game:
        pointer = "the pointer over the game's window";
        break;
    case EPointerOver::Nothing:
        pointer = "the pointer over the bare desktop";
        break;
    case EPointerOver::OtherScreen:
        pointer = "the pointer on another screen";
        break;
    case EPointerOver::Other:
        break;
    }
    return std::string(holder) + ", " + pointer;
}

void NoteKeyHolder(const SFocusState& state, bool& heldLast)
{
    // With the root focused and the pointer on another screen neither branch applies, so the flag
    // keeps its value.
    if (KeysGoToGame(state))
        heldLast = true;
    else if (state.Focus == EFocusKind::OtherWindow || (PointerHandsKeys(state) && OverAnotherApplication(state.Pointer)))
        heldLast = false;
}

EFocusMove DecideFocusMove(const SFocusState& state, bool managed, bool heldLast, bool clicked)
{
    if (managed)
        return EFocusMove::Stay;
    // This has to come before the KeysGoToGame test, which is also true for this focus and would
    // leave it in place.
    if (state.Focus == EFocusKind::Game)
        return EFocusMove::HandToPointer;
    if (KeysGoToGame(state))
        return EFocusMove::Stay;
    // Tested ahead of the OtherWindow case below, so that a click can take the keys from another
    // window.
    if (clicked && state.Pointer == EPointerOver::Game)
        return EFocusMove::HandToPointer;
    if (!heldLast || state.Focus == EFocusKind::OtherWindow)
        return EFocusMove::Stay;
    // Left here are Nobody and Root beyond its screen, which move, and UnderPointer and Root on
    // its own screen, which already follow the pointer.
    return PointerHandsKeys(state) ? EFocusMove::Stay : EFocusMove::HandToPointer;
}

SFocusState AfterMove(SFocusState state, EFocusMove move)
{
    if (move == EFocusMove::HandToPointer)
        state.Focus = EFocusKind::UnderPointer;
    return state;
}

} // namespace kt::platform
