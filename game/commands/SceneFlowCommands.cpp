#include "game/commands/SceneFlowCommands.h"

#include "core/diag/MessageBox.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "qe/world/Level.h"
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
    qe::CLevel* level = scene ? scene->GetLevel() : play->GetLevel();
    qe::CScene* target = level ? level->FindScene(name) : nullptr;
    if (!target) {
        kt::core::ShowMessageBoxFormat("Error", "Scene not found: '%s'.", name);
        return;
    }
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

} // namespace game
