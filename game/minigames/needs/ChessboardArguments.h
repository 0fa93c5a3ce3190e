#pragma once
// The chessboard's reading of its arguments: its puzzle's start takes the turns from it,
// and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <array>

namespace game::needs {

struct SChessboardArguments {
    static constexpr int kParts = 12;
    // The quarters each part must be turned ("parts_need_rotate"), 0 when not given.
    std::array<int, kParts> Turns{};
};

// A fault for a word that is no number and for a part asked to be turned other than 0 to
// 3 quarters (a part turns a quarter a click, round again after 3).
SChessboardArguments ReadChessboardArguments(CArgumentReading& reading);

} // namespace game::needs
