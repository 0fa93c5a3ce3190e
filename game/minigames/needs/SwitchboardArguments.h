#pragma once
// The switchboard's reading of its tracks, in their order: its puzzle's start takes the
// slots each slot reaches from it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"
#include "game/minigames/needs/SwitchboardBoard.h"

#include <array>
#include <vector>

namespace game::needs {

struct SSwitchboardArguments {
    // "..._available": this argument and up to eight after it, from slot 1, the slots
    // (0-based) each reaches; a "..._pos" run takes as many, read by the puzzle alone.
    std::array<std::vector<int>, kSwitchboardSlots> Reaches;
};

// A fault for a slot number that is none of 1 to 9, and for tracks that lead no lever to
// its lamp with the others on theirs (the levers start in slots 1 to 3).
SSwitchboardArguments ReadSwitchboardArguments(CArgumentReading& reading);

} // namespace game::needs
