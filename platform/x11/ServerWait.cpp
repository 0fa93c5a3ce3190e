/*
 * Polls the display's connection for no longer than the time left, in whole milliseconds.
 */
#include "platform/x11/ServerWait.h"

#include <poll.h>

namespace kt::platform {

bool WaitForServer(Display* display, std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
    // Also true after a timeout, so the caller has to look for its event itself.
    return true;
}

} // namespace kt::platform
