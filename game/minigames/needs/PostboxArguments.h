#pragma once
// The postbox lock's reading of its arguments, in their order (a later one over an
// earlier): its puzzle's start takes the disks from it, and the quest tool checks the
// same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <string>
#include <vector>

namespace game::needs {

struct SPostboxArguments {
    // A target no disk can show.
    static constexpr int kNoTarget = 10;
    // More disks than any lock has: a larger count is a data fault.
    static constexpr int kMostDisks = 32;

    // Per disk, from "slots_count" and "final_numbers_order".
    std::vector<int> Targets;
    // Disks 1 to Clickable take their clicks on "slot_<k>": one a "..._pos" argument of the
    // run that starts at the first of them, whatever the names of the ones after it.
    size_t Clickable = 0;
    std::string TurnSound;
    std::string OpenSound;
};

// A fault where a value is unreadable or the combination written cannot be reached:
// no disk, a word of the order that is no digit 0 to 9, more digits than disks, a disk
// without a digit, no slot to click, or a disk with no slot whose digit is not the 0 it
// starts on.
SPostboxArguments ReadPostboxArguments(CArgumentReading& reading);

} // namespace game::needs
