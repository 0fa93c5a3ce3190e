#pragma once
// A request that fails on the X server, on the connection of the program's own window.
#include "platform/window/Window.h"

namespace kt::platform::testing {

// Asks about a window that is gone, on the window's display connection, without waiting:
// its "no window" error comes in at the connection's next round trip. False where the
// window is not on an X display.
bool AskAboutAGoneWindow(const CWindow& window);

} // namespace kt::platform::testing
