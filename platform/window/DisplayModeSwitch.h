#pragma once

namespace kt::platform {

class CWindow;

// Full screen that changes the display mode (the window covers the display at exactly
// that size). The mode must be one the display lists, at 32 bits a pixel; true when the
// display reports that mode afterwards. Leaving gives the desktop its own mode back.
bool EnterDisplayMode(CWindow& window, int width, int height);
void LeaveDisplayMode(CWindow& window);
bool IsInDisplayMode(const CWindow& window);

} // namespace kt::platform
