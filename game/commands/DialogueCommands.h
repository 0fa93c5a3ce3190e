#pragma once
#include "qe/scripts/Commands.h"

namespace game {

// "say" (text id): the hero's line in the text box at the top of the screen.
class CSayCommand : public qe::scripts::CCommandBase {
public:
    CSayCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "say_bubble" (text id, x, y): the line in a speech bubble pointing at a scene point.
class CSayBubbleCommand : public qe::scripts::CCommandBase {
public:
    CSayBubbleCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

} // namespace game
