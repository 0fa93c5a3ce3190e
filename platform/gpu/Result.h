#pragma once
#include <cstdint>

// Result codes of the device layer: negative values are failures, so a caller can log
// any of them the same way.
namespace kt::platform::gpu {

using Result = int32_t;

constexpr Result ResultOk = 0;
// A query whose work has not finished yet.
constexpr Result ResultNotReady = 1;
constexpr Result ResultOutOfVideoMemory = static_cast<Result>(0x8876017Cu);
constexpr Result ResultDeviceLost = static_cast<Result>(0x88760868u);
constexpr Result ResultDeviceNotReset = static_cast<Result>(0x88760869u);
constexpr Result ResultNotAvailable = static_cast<Result>(0x8876086Au);
constexpr Result ResultInvalidCall = static_cast<Result>(0x8876086Cu);
constexpr Result ResultOutOfMemory = static_cast<Result>(0x8007000Eu);

inline bool Failed(Result result)
{
    return result < 0;
}

} // namespace kt::platform::gpu
