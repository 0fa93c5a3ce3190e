#pragma once
// The readings of the swap puzzles (the makeup's cards, the mosaic's parts), whose pieces
// are swapped between slots until each slot holds the piece its order names: their
// puzzles' starts take the solution from them, and the quest tool checks the same
// readings' faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <string>
#include <vector>

namespace game::needs {

struct SSwapArguments {
    // The piece (0-based) each slot needs; the count of pieces for a name that is none.
    std::vector<int> Solution;
};

// "final_cards_order" of card_11 to card_33 (rows then columns).
SSwapArguments ReadMakeupArguments(CArgumentReading& reading);
// "final_parts_order" of part_1 to part_12.
SSwapArguments ReadMosaicArguments(CArgumentReading& reading);

// count names read word by word: each takes the text up to the next blank and leaves the
// rest; once no blank is left, the rest names this one and every later one. Two blanks
// in a row give an empty name.
std::vector<std::string> ReadWordByWord(const std::string& text, size_t count);

} // namespace game::needs
