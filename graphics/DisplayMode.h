#pragma once
#include <cstdint>

namespace kt::graphics {

// A screen mode the display offers; Enabled is 1 for every listed mode.
struct CDisplayMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Enabled = 0;
};

} // namespace kt::graphics
