#pragma once

namespace game {

// An object's label (its hint text, a string id in decimal) as the player reads it:
// "<empty_label>" for none or 0.
const char16_t* GetLabelText(const char* labelId);

} // namespace game
