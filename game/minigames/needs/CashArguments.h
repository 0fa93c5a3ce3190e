#pragma once
// The cash register's reading of its arguments: its puzzle's start takes the combination
// from it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <string>

namespace game::needs {

struct SCashArguments {
    // The digits keyed in to win ("win_combination", the last given).
    std::string Combination;
};

// A fault for a combination that cannot be keyed in: a pressed key stays down, so each
// digit 0 to 9 at most once, and at least one.
SCashArguments ReadCashArguments(CArgumentReading& reading);

} // namespace game::needs
