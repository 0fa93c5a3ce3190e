#pragma once
#include <cstdint>

namespace kt::platform {

// Whether a modifier key is held now: VK_SHIFT, VK_CONTROL or VK_MENU (Alt), either side.
// Other keys are not tracked and read as released.
bool IsModifierKeyHeld(uint16_t virtualKey);

} // namespace kt::platform
