#pragma once
// The readings of the puzzles whose pieces name others by number in their arguments'
// names ("<n>_block_sabers", "<n>_links"): their puzzles' starts take the pieces from
// them, and the quest tool checks the same readings' faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <array>
#include <vector>

namespace game::needs {

struct SSabersArguments {
    static constexpr int kSabers = 11;
    // "<n>_block_sabers": the sabers (0-based) that hold saber n until they are drawn.
    std::array<std::vector<int>, kSabers> Holders;
};

// A fault for a number that is no saber, and for sabers that hold one another so that
// none of them can be drawn.
SSabersArguments ReadSabersArguments(CArgumentReading& reading);

struct STavernBoxArguments {
    static constexpr int kLatches = 6;
    // "<n>_links": the two latches (0-based, -1 for none) that flip with latch n.
    std::array<std::array<int, 2>, kLatches> Links;
    STavernBoxArguments();
};

// A fault for a number that is no latch, and for links that never let all six shut.
STavernBoxArguments ReadTavernBoxArguments(CArgumentReading& reading);

} // namespace game::needs
