#include "gui/widgets/GuiSound.h"

#include "sound/AudioManager.h"

#include <utility>

namespace kt::gui {
namespace {

GuiSoundSink& Sink()
{
    static GuiSoundSink* sink = new GuiSoundSink();
    return *sink;
}

} // namespace

void PlayGuiSound(const char* name)
{
    if (!name || name[0] == '\0')
        return;
    if (Sink()) {
        Sink()(name);
        return;
    }
    sound::CAudioManager::Instance().Play(name, -2.0f, -2.0f, -2, -2, -2.0f);
}

void SetGuiSoundSink(GuiSoundSink sink)
{
    Sink() = std::move(sink);
}

} // namespace kt::gui
