/*
 * Forwards a sound name to the sound port, skipping null and empty names.
 */
#include "gui/widgets/GuiSound.h"

#include "sound/SoundPort.h"

namespace kt::gui {

void PlayGuiSound(const char* name)
{
    if (name && name[0] != '\0')
        sound::Sounds().Play(name);
}

} // namespace kt::gui
