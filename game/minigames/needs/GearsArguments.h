#pragma once
// The gears' reading of its arguments: its puzzle's start takes each gear's axle from it,
// and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <array>

namespace game::needs {

struct SGearsArguments {
    static constexpr int kGears = 3;
    static constexpr int kAxles = 20;
    static constexpr int kNoAxle = -1;
    // The axle (0-based) each gear must turn on, from "gear_pivots" (the last given), word
    // by word; kNoAxle for a word that is no axle or not given.
    std::array<int, kGears> Axles;
    SGearsArguments() { Axles.fill(kNoAxle); }
};

// A fault for a word that is no axle 1 to 20, and for a list that gives no three different
// axles (a gear is never put on an axle that holds one).
SGearsArguments ReadGearsArguments(CArgumentReading& reading);

} // namespace game::needs
