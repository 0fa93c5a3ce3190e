#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kt::graphics {

// Layout sums of metrics and advances that a damaged or extreme font or a huge text
// could push past the int range; they are added in 64 bits and kept to that range.
inline int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Truncated toward zero and kept to the int range; 0 for NaN.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

} // namespace kt::graphics
