/*
 * Reads the parameters of a puzzle that has no play of its own, logs a warning that names it, and
 * makes sure a skip time exists so that the skip button can end it.
 */
#include "game/minigames/PlaceholderMinigame.h"

#include "core/diag/Log.h"
#include "qe/scripts/ScriptDumpFormat.h"

namespace game {

void CPlaceholderMinigame::Init()
{
    if (m_RunsBlockCommands)
        RunBlockCommands();
    const qe::scripts::SNamePair* parameters = GetParameters();
    // The previous-scene reader gets only the pairs the skip reader does not claim.
    for (int i = 0; i < GetParameterCount(); ++i) {
        const char* name = parameters[i].Name.GetText();
        const char* value = parameters[i].Value.GetText();
        if (!ReadSkipParameter(name, value))
            ReadPrevSceneParameter(name, value);
    }
    kt::core::CLog::Instance().Print("minigame", kt::core::LogWarning,
                                     "mini-game '%s' is not built yet: its skip button solves it", GetMinigameName());
    // Without a skip time of its own the player could never leave it.
    if (!HasSkipTime())
        SetSkipTime(0);
}

} // namespace game
