/*
 * Holds one process-wide copy of the current message's modifiers and answers key questions from
 * it. SetMessageModifiers must run before that message's handlers ask, or they read the previous
 * message's state.
 */
#include "platform/shell/KeyState.h"

#include "platform/shell/KeyModifiers.h"
#include "platform/shell/WindowMessages.h"

#include <SDL.h>

#include <optional>

namespace kt::platform {
namespace {

// Until the first message is taken, the keyboard's own state.
std::optional<uint16_t>& MessageModifiers()
{
    static std::optional<uint16_t> modifiers;
    return modifiers;
}

} // namespace

bool IsModifierKeyHeld(uint16_t virtualKey)
{
    const std::optional<uint16_t>& kept = MessageModifiers();
    const unsigned modifiers = kept ? *kept : static_cast<unsigned>(SDL_GetModState());
    switch (virtualKey) {
    case VK_SHIFT: return (modifiers & KMOD_SHIFT) != 0;
    case VK_CONTROL: return (modifiers & KMOD_CTRL) != 0;
    case VK_MENU: return (modifiers & KMOD_ALT) != 0;
    case VK_LWIN: return (modifiers & KMOD_GUI) != 0;
    default: return false;
    }
}

bool IsChordKeyMessage()
{
    const std::optional<uint16_t>& kept = MessageModifiers();
    // Unlike IsModifierKeyHeld, this does not turn to the keyboard: before the first message there
    // is no chord.
    return kept && (*kept & kChordModifiers) != 0;
}

void SetMessageModifiers(uint16_t modifiers)
{
    MessageModifiers() = modifiers;
}

} // namespace kt::platform
