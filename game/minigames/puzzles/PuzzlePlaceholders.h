#pragma once
// The puzzles not built yet. Each stands in under its own class until its file pair
// replaces the line here; the eight that start their block's commands first do so.
#include "game/minigames/PlaceholderMinigame.h"

namespace game {

class CShootingRangeMinigame final : public CPlaceholderMinigame {
public:
    CShootingRangeMinigame() : CPlaceholderMinigame(false) {}
};

} // namespace game
