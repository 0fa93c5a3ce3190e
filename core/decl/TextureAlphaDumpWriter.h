#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt::core {

// One image's transparency mask: Width x Height values, row by row, nonzero = opaque.
struct SAlphaMask {
    std::string Name;
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::vector<uint8_t> Values;
    bool ColumnOrder = false; // store the runs column by column
};

// Builds a texture alpha dump ("APH" 1): entries sorted by name, a mask of one value
// stored as uniform, others as runs. False with the reason in error for a name that
// does not fit, a name given twice or a mask of the wrong size.
bool BuildTextureAlphaDump(std::vector<SAlphaMask> masks, std::vector<uint8_t>& dump, std::string& error);

} // namespace kt::core
