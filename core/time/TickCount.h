#pragma once
#include <cstdint>

namespace kt::core {

// Milliseconds of the monotonic clock every timer of the program reads.
double GetMonotonicMilliseconds();

// The same clock in whole milliseconds, wrapping at 32 bits (about 49.7 days).
uint32_t GetTickCount();

} // namespace kt::core
