/*
 * Lets puzzle code work on scene objects, clips and parameters that may not be there. Lookups
 * answer null after logging, and the helpers that show, fade, move, hit-test or restore an object
 * accept that null and do nothing or answer a neutral value, so a puzzle can pass on a failed
 * lookup unchecked. The parameter readers match a name against a caller's table and write through
 * the pointers in it, so those targets must outlive the call.
 */
#include "game/minigames/puzzles/PuzzleSupport.h"

#include "core/diag/Log.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameToolkit.h"
#include "gui/desktop/CursorManager.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/objects/ClipObject.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace game {

void ShowHandCursor()
{
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
}

qe::CSceneObject* FindPuzzleObject(const CMinigame& minigame, const char* name)
{
    const qe::CScene* scene = minigame.GetScene();
    // A mini-game without a scene takes the same path as an unknown name: null, and one log line
    // for each call.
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
    // Text beyond 511 characters is cut off. The result is then printed through "%s", so a percent
    // sign in it is not read as a format again.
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

void ShowAndPlay(qe::CClipObject* clip)
{
    if (!clip)
        return;
    ShowObject(clip);
    clip->Play();
}

bool Accepts(qe::CSceneObject* object, const kt::core::CPoint& point)
{
    return object && object->HitTest(point);
}

void ReadSwapParameters(CMinigame& minigame, const char* solutionName, std::initializer_list<STextParameter> texts)
{
    CParameterCursor parameters(minigame.GetParameters(), minigame.GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        // Left out here so that the solution does not reach ReadSkipParameter, which gets every
        // name the table lacks.
        if (std::strcmp(name, solutionName) == 0)
            continue;
        const auto text = std::find_if(texts.begin(), texts.end(),
                                       [name](const STextParameter& entry) { return std::strcmp(name, entry.Name) == 0; });
        if (text != texts.end())
            *text->Value = value;
        else
            minigame.ReadSkipParameter(name, value);
    }
}

bool IsShown(const qe::CSceneObject* object)
{
    return object && !object->HasStateFlags(qe::CSceneObject::StateHidden);
}

void RestoreStartPicture(qe::CSceneObject* object)
{
    // Only the low 16 bits of the record's flags form the state word: 0x00120004 gives 0x0004. An
    // object without a record keeps its present state.
    if (object && object->GetRecord())
        object->SetStateFlags(static_cast<uint16_t>(object->GetRecord()->ObjectFlags & 0xFFFF));
}

void RestoreStartPicture(qe::CClipObject* clip)
{
    // The cast picks the overload for plain objects; without it this function would call itself
    // without end.
    RestoreStartPicture(static_cast<qe::CSceneObject*>(clip));
    // A clip already in its starting mode is left alone, so one that is playing does not start
    // over.
    if (!clip || clip->IsPlaying() == clip->StartsPlaying())
        return;
    if (clip->StartsPlaying())
        clip->Play();
    else
        clip->Stop();
}

kt::core::CVector2 PositionOf(const qe::CSceneObject* object)
{
    return object ? object->GetPosition() : kt::core::CVector2();
}

void MoveTo(qe::CSceneObject* object, const kt::core::CVector2& position)
{
    if (object)
        object->SetPosition(position.X, position.Y);
}

} // namespace game
