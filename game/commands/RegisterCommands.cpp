#include "game/commands/RegisterCommands.h"

#include "game/commands/DialogueCommands.h"
#include "game/commands/ItemCommands.h"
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
    Add<CTakeCommand>("take");
    Add<CSayBubbleCommand>("say_bubble");
    Add<CSayCommand>("say");
    Add<CRemoveCommand>("remove");
    Add<COpenSceneCommand>("open_scene");
    Add<CCloseMinisceneCommand>("close_miniscene");
    Add<CCompleteLevelCommand>("complete_level");
    Add<CTakeToCursorCommand>("take_to_cursor");
    Add<CTakeCompositeCommand>("take_composite");
    Add<CShowPopupAndGetObjectCommand>("show_take_object_popup");
}

} // namespace game
