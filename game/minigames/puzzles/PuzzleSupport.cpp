#include "game/minigames/puzzles/PuzzleSupport.h"

#include "core/diag/Log.h"
#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameToolkit.h"
#include "gui/desktop/CursorManager.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace game {

int PuzzleFrameTime()
{
    const kt::core::CTimeGroup* root = kt::core::CTimeSystem::Instance().GetRootGroup();
    return root ? root->GetLastDelta() : 0;
}

void ShowHandCursor()
{
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
}

qe::CSceneObject* FindPuzzleObject(const CMinigame& minigame, const char* name)
{
    const qe::CScene* scene = minigame.GetScene();
    qe::CSceneObject* object = scene ? scene->FindObject(name) : nullptr;
    if (!object)
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "mini-game '%s': no object '%s' in its scene",
                                         minigame.GetMinigameName(), name);
    return object;
}

void LogPuzzleError(const CMinigame& minigame, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "mini-game '%s': %s", minigame.GetMinigameName(),
                                     text);
}

bool ReadIntParameters(const CMinigame& minigame, const qe::scripts::SNamePair& parameter,
                       std::initializer_list<SIntParameter> table)
{
    const char* name = parameter.Name.GetText();
    for (const SIntParameter& entry : table) {
        if (std::strcmp(name, entry.Name) == 0) {
            ReadIntParameter(parameter.Value.GetText(), *entry.Value, name, minigame.GetMinigameName());
            return true;
        }
    }
    return false;
}

void Fade(qe::CSceneObject* object, float opacity)
{
    if (object)
        object->SetOpacity(opacity);
}

void ShowFaded(qe::CSceneObject* object, float opacity)
{
    ShowObject(object);
    Fade(object, opacity);
}

bool Accepts(qe::CSceneObject* object, const kt::core::CPoint& point)
{
    return object && object->HitTest(point);
}

} // namespace game
