#pragma once

namespace kt::platform {

// Gives the calling thread the highest priority the process may take: real-time
// scheduling when permitted, else the lowest nice value the limits allow. False
// when the priority could not be raised at all; the thread then runs as before.
bool RaiseCurrentThreadPriority();

} // namespace kt::platform
