#pragma once
// The shooting range's reading of its arguments: its puzzle's start takes the number of
// arrows from it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

namespace game::needs {

struct SShootingRangeArguments {
    // More arrows than any range has: a larger count is a data fault.
    static constexpr int kMostArrows = 1000;
    // "max_num_arrows" (the last given): the arrows "arrow_1" on of the group "arrows".
    int Arrows = 0;
};

// A fault for a count that is no number 0 to 1000, and for no arrow to shoot.
SShootingRangeArguments ReadShootingRangeArguments(CArgumentReading& reading);

} // namespace game::needs
