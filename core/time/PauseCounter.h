#pragma once
#include <cstdint>

namespace kt::core {

// Pauses nest: each pause adds one, a resume takes one off only while some are left,
// so extra resumes are ignored. The count holds at 255 instead of wrapping to "running".
inline void UpdatePauseCount(uint8_t& count, bool paused)
{
    if (paused) {
        if (count < UINT8_MAX)
            ++count;
    } else if (count > 0) {
        --count;
    }
}

} // namespace kt::core
