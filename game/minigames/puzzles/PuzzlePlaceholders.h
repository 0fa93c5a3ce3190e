#pragma once
// The puzzles not built yet. Each stands in under its own class until its file pair
// replaces the line here; the eight that start their block's commands first do so.
#include "game/minigames/PlaceholderMinigame.h"

namespace game {

class CNotesMinigame final : public CPlaceholderMinigame {
public:
    CNotesMinigame() : CPlaceholderMinigame(false) {}
};
class CMakeupMinigame final : public CPlaceholderMinigame {
public:
    CMakeupMinigame() : CPlaceholderMinigame(false) {}
};
class CMosaicMinigame final : public CPlaceholderMinigame {
public:
    CMosaicMinigame() : CPlaceholderMinigame(false) {}
};
class CCircusOfficeMinigame final : public CPlaceholderMinigame {
public:
    CCircusOfficeMinigame() : CPlaceholderMinigame(false) {}
};
class CShootingRangeMinigame final : public CPlaceholderMinigame {
public:
    CShootingRangeMinigame() : CPlaceholderMinigame(false) {}
};
class CMinigameVideo final : public CPlaceholderMinigame {
public:
    CMinigameVideo() : CPlaceholderMinigame(false) {}
};
class CGypsyWagonMinigame final : public CPlaceholderMinigame {
public:
    CGypsyWagonMinigame() : CPlaceholderMinigame(false) {}
};
class CChessboardMinigame final : public CPlaceholderMinigame {
public:
    CChessboardMinigame() : CPlaceholderMinigame(true) {}
};
class CGearsMinigame final : public CPlaceholderMinigame {
public:
    CGearsMinigame() : CPlaceholderMinigame(true) {}
};
class CHookahsMinigame final : public CPlaceholderMinigame {
public:
    CHookahsMinigame() : CPlaceholderMinigame(false) {}
};
class CGraveyardDoorMinigame final : public CPlaceholderMinigame {
public:
    CGraveyardDoorMinigame() : CPlaceholderMinigame(true) {}
};
class CBeltsMinigame final : public CPlaceholderMinigame {
public:
    CBeltsMinigame() : CPlaceholderMinigame(true) {}
};
class CKeysMinigame final : public CPlaceholderMinigame {
public:
    CKeysMinigame() : CPlaceholderMinigame(false) {}
};
class CFountainMinigame final : public CPlaceholderMinigame {
public:
    CFountainMinigame() : CPlaceholderMinigame(false) {}
};
class CEvidenceMinigame final : public CPlaceholderMinigame {
public:
    CEvidenceMinigame() : CPlaceholderMinigame(false) {}
};
class CForcersMinigame final : public CPlaceholderMinigame {
public:
    CForcersMinigame() : CPlaceholderMinigame(false) {}
};
class CControlPanelMinigame final : public CPlaceholderMinigame {
public:
    CControlPanelMinigame() : CPlaceholderMinigame(true) {}
};

} // namespace game
