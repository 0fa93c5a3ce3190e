#pragma once
// The thimbles' reading of its arguments: its puzzle's start takes the guesses needed
// from it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

namespace game::needs {

struct SCircusOfficeArguments {
    // More guesses than any puzzle asks: a larger count is a data fault.
    static constexpr int kMostGuesses = 1000;
    // "need_guess_count" (the last given): the right guesses that solve it, each shown by
    // its check mark "check<n>".
    int Guesses = 0;
};

// A fault for a count that is no number 0 to 1000.
SCircusOfficeArguments ReadCircusOfficeArguments(CArgumentReading& reading);

} // namespace game::needs
