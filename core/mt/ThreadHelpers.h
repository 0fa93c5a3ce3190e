#pragma once
#include <atomic>
#include <cstdint>

namespace kt::mt {

void Sleep(uint32_t ms);
// Gives the rest of the time slice to another ready thread.
void YieldThread();
// Adds one and returns the new value.
int32_t InterlockedIncrement(std::atomic<int32_t>* value);
// Processors the threads can run on, at least 1.
int GetProcessorCount();

} // namespace kt::mt
