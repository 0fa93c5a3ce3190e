#pragma once

namespace kt::core {

// The bounds are ordered first, then the value is limited to [low, high]; a NaN float
// gives low.
unsigned Clamp(unsigned value, unsigned a, unsigned b);
float Clamp(float value, float a, float b);

// Callers clamp the argument to [-1, 1].
float Acos(float x);

} // namespace kt::core
