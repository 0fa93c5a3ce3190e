#pragma once
// The control panel's reading of its arguments: its puzzle's start takes the plugs'
// terminals from it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <array>

namespace game::needs {

struct SControlPanelArguments {
    static constexpr int kTerminals = 14;
    // The terminal (0-based) each plug must reach, from the last "win_pos" that names two
    // terminals 1 to 14; -1 when none does.
    std::array<int, 2> Winning{{-1, -1}};
};

// A fault for a word that is no number, and when no "win_pos" names two terminals.
SControlPanelArguments ReadControlPanelArguments(CArgumentReading& reading);

} // namespace game::needs
