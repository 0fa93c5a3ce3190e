#pragma once
#include <functional>

namespace kt::gui {

// Plays a declared sound type as declared (every parameter -2), as the widgets do for
// presses, hovers and drags. An empty name plays nothing.
void PlayGuiSound(const char* name);

// Tests hear the widgets' sounds here instead of the audio manager; empty restores it.
using GuiSoundSink = std::function<void(const char* name)>;
void SetGuiSoundSink(GuiSoundSink sink);

} // namespace kt::gui
