#pragma once

namespace kt::gui {

// Plays a declared sound type as declared through the sound port, as the widgets and
// windows do for presses, hovers, drags, showing and hiding. An empty name plays nothing.
void PlayGuiSound(const char* name);

} // namespace kt::gui
