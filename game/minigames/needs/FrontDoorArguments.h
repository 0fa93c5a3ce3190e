#pragma once
// The front door's reading of its arguments, in their order: its puzzle's start takes the
// coins' targets and the slots' neighbours from it, and the quest tool checks the same
// reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <array>
#include <vector>

namespace game::needs {

struct SFrontDoorArguments {
    static constexpr int kSlots = 6;
    static constexpr int kNoCoin = kSlots;
    // The coin (0-based) each slot must hold, from "final_coins_order"; kNoCoin for a name
    // that is no coin.
    std::array<int, kSlots> Targets;
    // "..._nearby", this argument and the next five, one a slot (fewer are refused whole):
    // the slots (0-based) each swaps its coin with.
    std::array<std::vector<int>, kSlots> Neighbours;
    SFrontDoorArguments() { Targets.fill(kNoCoin); }
};

// A fault for a neighbour that is no slot 1 to 6, for an order that names no coin for a
// slot or a coin twice, and for a coin whose target no chain of neighbours reaches (slot
// n starts with coin n; two neighbouring slots swap their coins).
SFrontDoorArguments ReadFrontDoorArguments(CArgumentReading& reading);

} // namespace game::needs
