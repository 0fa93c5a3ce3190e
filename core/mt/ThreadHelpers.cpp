/*
 * Thin wrappers over the standard thread and atomic calls.
 */
#include "core/mt/ThreadHelpers.h"

#include <chrono>
#include <thread>

namespace kt::mt {

void Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void YieldThread()
{
    std::this_thread::yield();
}

int32_t InterlockedIncrement(std::atomic<int32_t>* value)
{
    // fetch_add returns the value before the addition.
    return value->fetch_add(1) + 1;
}

int GetProcessorCount()
{
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown.
    return count > 0 ? static_cast<int>(count) : 1;
}

} // namespace kt::mt
