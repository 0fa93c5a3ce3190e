#pragma once
// The belts' reading of its arguments: its puzzle's start takes the pulleys' order from
// it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <vector>

namespace game::needs {

struct SBeltsArguments {
    static constexpr int kPulleys = 11;
    // "pulleys_order" (the last given): the pulleys the chain reaches, in turn; 0 for a word
    // that names none. The chain starts at the pulley whose place in the order holds 1.
    std::vector<int> Order;
};

// A fault for a word that is no pulley 1 to 11, for no order, and for an order with no 1
// among its first 11 places (the chain starts at no pulley).
SBeltsArguments ReadBeltsArguments(CArgumentReading& reading);

} // namespace game::needs
