#include "platform/shell/KeyState.h"

#include "platform/shell/WindowMessages.h"

#include <SDL.h>

namespace kt::platform {

bool IsModifierKeyHeld(uint16_t virtualKey)
{
    const SDL_Keymod modifiers = SDL_GetModState();
    switch (virtualKey) {
    case VK_SHIFT: return (modifiers & KMOD_SHIFT) != 0;
    case VK_CONTROL: return (modifiers & KMOD_CTRL) != 0;
    case VK_MENU: return (modifiers & KMOD_ALT) != 0;
    default: return false;
    }
}

} // namespace kt::platform
