#pragma once
#include <cstdint>

namespace kt::core {

// Milliseconds of a monotonic clock, wrapping at 32 bits (about 49.7 days).
uint32_t GetTickCount();

} // namespace kt::core
