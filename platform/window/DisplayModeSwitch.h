#pragma once

namespace kt::platform {

class CWindow;

// Full screen that changes the display mode (the window covers the display at exactly
// that size). The mode must be one the display lists, at 32 bits a pixel; true when the
// display reports that mode afterwards. Leaving gives the desktop its own mode back.
bool EnterDisplayMode(CWindow& window, int width, int height);
void LeaveDisplayMode(CWindow& window);
bool IsInDisplayMode(const CWindow& window);

// SDL minimises a window that holds a display mode at every focus it loses, to a box of
// the program's own too. A program that minimises its window itself when another program
// takes the front says so, once for the whole process, before it enters a mode.
void LeaveMinimisingToProgram();

} // namespace kt::platform
