/*
 * Script commands that change where the player is or what can be reached: scenes, close-ups,
 * cutscenes, the end of the level, areas and clickable objects. They go through the play services
 * and the scene stack, or change an object's state flags directly. All but the cutscene command
 * finish in the constructor. That one starts the cutscene there and holds its block until Update
 * sees that it has ended.
 */
#include "game/commands/SceneFlowCommands.h"

#include "core/diag/MessageBox.h"
#include "game/commands/CommandParameters.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "qe/world/Level.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Scene.h"

#include <cstring>
#include <string>

namespace game {

using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

// The last piece of the name between "_" (empty pieces do not count).
std::string LastNamePiece(const char* name)
{
    std::string text(name);
    // Trailing underscores go first, so "cellar_noalpha_" still gives "noalpha". A name without an
    // underscore is returned whole, and one made only of underscores gives an empty text.
    while (!text.empty() && text.back() == '_')
        text.pop_back();
    const size_t cut = text.rfind('_');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

} // namespace

COpenSceneCommand::COpenSceneCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (!play || GetArgumentCount(record) != 1)
        return;
    const char* name = GetArgument(record, 0);
    // A command without a scene falls back to the level being played.
    qe::CLevel* level = scene ? scene->GetLevel() : play->GetLevel();
    qe::CScene* target = level ? level->FindScene(name) : nullptr;
    // Checked here so that a misspelt name is reported and neither of the two ways of opening is
    // tried.
    if (!target) {
        kt::core::ShowMessageBoxFormat("Error", "Scene not found: '%s'.", name);
        return;
    }
    // A scene opens as a miniscene when it has the close-up flag or when its name ends in the
    // piece "noalpha"; both tests must fail for a full change of scene. "cellar_noalpha" therefore
    // opens on top even without the flag.
    if (!target->HasFlags(qe::SceneFlagCloseup) && LastNamePiece(name) != "noalpha")
        play->GoToScene(name);
    else
        play->GetSceneStack().OpenMiniscene(name);
}

CCloseMinisceneCommand::CCloseMinisceneCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                               void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (play && GetArgumentCount(record) == 1)
        play->GetSceneStack().CloseMiniscene(GetArgument(record, 0));
}

CCompleteLevelCommand::CCompleteLevelCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                             void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    (void)record;
    SetFinished();
    if (IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext))
        play->CompleteLevel();
}

CCutSceneCommand::CCutSceneCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    // Kept for Update, because the level may be completed only after the cutscene has ended.
    m_CompleteLevel = std::strcmp(GetArgument(record, 0), "true") == 0;
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (!play) {
        // Without play services there is no cutscene to wait for, so the block is let go at once.
        SetFinished();
        return;
    }
    // The mode is switched on before playback starts and off again in Update. The command is left
    // unfinished here, which is what makes the block wait.
    play->SetCutsceneMode(true);
    play->PlayCutscene(GetArgument(record, 1));
}

void CCutSceneCommand::Update()
{
    IPlayServices* play = IPlayServices::FromOwnerContext(GetOwnerContext());
    // Polled on each update; the steps below run once the cutscene is no longer playing.
    if (play->IsCutscenePlaying())
        return;
    // The level is completed while cutscene mode is still on; the mode is dropped after that.
    if (m_CompleteLevel)
        play->CompleteLevel();
    play->SetCutsceneMode(false);
    SetFinished();
}

CSetAreaAvailableCommand::CSetAreaAvailableCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                   void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // The count check stands first, so its box appears even when there is no play screen or scene.
    if (!HasParameterCount(record, 2, "Command must include 2 params.") || !play || !scene)
        return;
    // Only the exact text "true" opens the area; other texts close it.
    const bool available = std::strcmp(GetArgument(record, 0), "true") == 0;
    play->GetSceneStack().SetAreaAvailable(scene->GetArea(GetArgument(record, 1)), available);
}

CHogToggleCommand::CHogToggleCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    const uint32_t count = GetArgumentCount(record);
    // One or two parameters are accepted, but only the first is read; other counts do nothing and
    // show no box.
    if (count != 1 && count != 2)
        return;
    if (qe::CSceneObject* object = FindObject(GetArgument(record, 0)))
        object->SetStateFlags(object->GetStateFlags() ^ qe::CSceneObject::StateNotClickable);
}

} // namespace game
