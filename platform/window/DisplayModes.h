#pragma once
#include <vector>

namespace kt::platform {

struct SDisplaySize {
    int Width = 0;
    int Height = 0;
};

// The 32-bit modes of the first display, smallest first (by width, then height), each
// size once. Empty when video cannot start or the display lists nothing.
std::vector<SDisplaySize> EnumerateDisplayModes();
// The desktop's current size; false when it cannot be read.
bool GetDesktopSize(SDisplaySize& size);

} // namespace kt::platform
