#pragma once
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
