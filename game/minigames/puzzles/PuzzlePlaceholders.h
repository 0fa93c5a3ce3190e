#pragma once
// The puzzles not built yet. Each stands in under its own class until its file pair
// replaces the line here; the eight that start their block's commands first do so.
#include "game/minigames/PlaceholderMinigame.h"

namespace game {

class CShootingRangeMinigame final : public CPlaceholderMinigame {
public:
    CShootingRangeMinigame() : CPlaceholderMinigame(false) {}
};
class CBeltsMinigame final : public CPlaceholderMinigame {
public:
    CBeltsMinigame() : CPlaceholderMinigame(true) {}
};
class CForcersMinigame final : public CPlaceholderMinigame {
public:
    CForcersMinigame() : CPlaceholderMinigame(false) {}
};

} // namespace game
