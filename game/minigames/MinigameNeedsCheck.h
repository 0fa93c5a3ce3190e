#pragma once
#include "game/minigames/needs/ArgumentReading.h"
#include "game/minigames/needs/MinigameNeeds.h"

namespace qe {
class CScene;
namespace scripts {
class CScriptStore;
}
}

namespace game {

class CMinigame;

// The mini-game's block's arguments, in their order.
SParameterList ArgumentsOf(const CMinigame& minigame);

// Each value of the reading's faults that the mini-game cannot read, logged as a "bad
// value", each other fault (a solution its moves cannot reach) as a warning, and its
// remarks.
void LogArgumentReading(const CMinigame& minigame, const needs::CArgumentReading& reading);
// The mini-game's arguments as its own reader takes them (the one whose faults the quest
// tool and the check before it opens report), its bad values and remarks logged.
template <typename Read>
auto ReadPuzzleArguments(const CMinigame& minigame, Read read)
{
    const SParameterList parameters = ArgumentsOf(minigame);
    needs::CArgumentReading reading(parameters);
    auto arguments = read(reading);
    LogArgumentReading(minigame, reading);
    return arguments;
}

// The needed object is in the scene (or in the named scene of its level), of its kind.
bool SceneHoldsNeededObject(const qe::CScene& scene, const SNeededObject& needed);

// Whether the mini-game may open: its scene holds everything its needs list, and its
// parameters give it something to solve or a skip on the player's difficulty. When it
// may not, one error line names its block, its scene and what is missing.
bool CheckMinigameNeeds(const CMinigame& minigame, int difficulty);

// The first mini-game block of the scripts whose parameters leave nothing to solve and
// give no skip on any difficulty, which would leave its level unfinishable: why, naming
// the file, the level and the block; empty when there is none.
std::string FindStrandingMinigame(const qe::scripts::CScriptStore& scripts);

} // namespace game
