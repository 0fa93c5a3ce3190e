#pragma once

namespace kt::platform {

// Seconds of CPU the calling thread has used so far (0 when the clock cannot be read).
double GetCurrentThreadCpuSeconds();

} // namespace kt::platform
