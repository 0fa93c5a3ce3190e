#pragma once
#include <cmath>
#include <cstdint>

namespace kt::core {

// A speed is a whole factor: the float is truncated toward zero (1.9 runs at 1, 0.5
// stops). Timers also run backwards at a negative factor (fades use -1), so they keep
// their sign; groups run at 0 to 255. Out-of-range values are held at the limits
// rather than wrapped.
inline int TruncateSpeed(float speed, int lowest, int highest)
{
    if (!(speed == speed)) // NaN
        return 0;
    const float whole = std::trunc(speed);
    if (whole <= static_cast<float>(lowest))
        return lowest;
    if (whole >= static_cast<float>(highest))
        return highest;
    return static_cast<int>(whole);
}

constexpr int kTimerSpeedLowest = -255;
constexpr int kTimerSpeedHighest = 255;
constexpr int kGroupSpeedLowest = 0;
constexpr int kGroupSpeedHighest = 255;

// Game time wraps at 32 bits like the stored values; the product is taken wide so a
// long run or a fast factor never overflows into undefined behaviour.
inline int ScaleDelta(int delta, int speed)
{
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(delta) * speed));
}

inline int AddWrapping(int total, int delta)
{
    return static_cast<int>(static_cast<uint32_t>(total) + static_cast<uint32_t>(delta));
}

} // namespace kt::core
