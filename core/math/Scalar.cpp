#include "core/math/Scalar.h"

#include <cmath>
#include <utility>

namespace kt::core {

unsigned Clamp(unsigned value, unsigned a, unsigned b)
{
    if (b < a)
        std::swap(a, b);
    return value < a ? a : value > b ? b : value;
}

float Clamp(float value, float a, float b)
{
    if (b < a)
        std::swap(a, b);
    if (!(value >= a)) // NaN too: a degenerate quad must not hand NaN coordinates on
        return a;
    return value > b ? b : value;
}

float Acos(float x)
{
    return std::acos(x);
}

} // namespace kt::core
