#include "game/commands/RegisterCommands.h"

#include "game/commands/SceneFlowCommands.h"

namespace game {

namespace {

template <class Command>
void Add(const char* name)
{
    qe::scripts::CCommandFactory::Instance().Register(
        name, [](const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext) {
            return static_cast<qe::scripts::CCommandBase*>(new Command(record, scene, ownerContext));
        });
}

} // namespace

void RegisterCommands()
{
    Add<COpenSceneCommand>("open_scene");
    Add<CCloseMinisceneCommand>("close_miniscene");
    Add<CCompleteLevelCommand>("complete_level");
}

} // namespace game
