/*
 * Commands that hand a line of dialogue to the HUD's replica window. Both do all their work in the
 * constructor and are finished from the start, so the block does not wait for the text to be read.
 * A wrong parameter count, or an owner context that yields no play services, makes them do nothing
 * and show no box.
 */
#include "game/commands/DialogueCommands.h"

#include "game/hud/Hud.h"
#include "core/text/WholeNumber.h"
#include "game/play/PlayServices.h"

#include <climits>

namespace game {

using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

// Leniently: a text that is not a number counts as 0.
int Lenient(const SNamedCommandRecord& record, uint32_t index)
{
    return static_cast<int>(kt::core::ParseWholeNumber(GetArgument(record, index), INT_MIN, INT_MAX).Value);
}

} // namespace

CSayCommand::CSayCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    // Set before the checks, so a command that does nothing cannot hold up its block.
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (play && GetArgumentCount(record) == 1)
        play->GetHud().GetReplicaWindow().SayText(Lenient(record, 0));
}

CSayBubbleCommand::CSayBubbleCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (play && GetArgumentCount(record) == 3)
        play->GetHud().GetReplicaWindow().SayBubble(Lenient(record, 0), Lenient(record, 1), Lenient(record, 2));
}

} // namespace game
