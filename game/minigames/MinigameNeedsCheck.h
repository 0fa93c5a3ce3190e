#pragma once
#include "game/minigames/needs/MinigameNeeds.h"

namespace qe {
class CScene;
}

namespace game {

class CMinigame;

// The needed object is in the scene (or in the named scene of its level), of its kind.
bool SceneHoldsNeededObject(const qe::CScene& scene, const SNeededObject& needed);

// Whether the mini-game may open: its scene holds everything its needs list, and its
// parameters give it something to solve or a skip on the player's difficulty. When it
// may not, one error line names its block, its scene and what is missing.
bool CheckMinigameNeeds(const CMinigame& minigame, int difficulty);

} // namespace game
