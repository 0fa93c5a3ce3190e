/*
 * Reads steady_clock, which never goes backwards, as fractional milliseconds or as a 32-bit count
 * whose unsigned differences stay right across one wrap.
 */
#include "core/time/TickCount.h"

#include <chrono>

namespace kt::core {

double GetMonotonicMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

uint32_t GetTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace kt::core
