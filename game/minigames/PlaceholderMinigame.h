#pragma once
#include "game/minigames/Minigame.h"

namespace game {

// Stands in for a puzzle that is not built yet: it reads the skip and previous-scene
// parameters like the others, says in the log that it is missing, and its Skip solves
// it, so that a quest using it can still be played through.
class CPlaceholderMinigame : public CMinigame {
public:
    // runsBlockCommands: the puzzle starts its block's commands first in Init.
    explicit CPlaceholderMinigame(bool runsBlockCommands = false) : m_RunsBlockCommands(runsBlockCommands) {}

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override { return (void)item, nullptr; }
    void Skip() override { Complete(); }

private:
    bool m_RunsBlockCommands;
};

} // namespace game
