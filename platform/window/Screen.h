#pragma once
#include "platform/x11/ScreenGeometry.h"

#include <string>
#include <vector>

// The desktop as the shell sees it, and the video connection it needs before any window.
namespace kt::platform {

// Connects to the display (and lets termination signals arrive as quit events). Each
// successful start is matched by one StopVideo. A video driver that shows nothing
// (offscreen, dummy) counts as no display unless SDL_VIDEODRIVER names it; the error
// then starts with "cannot open a display".
bool StartVideo(std::string& error);
void StopVideo();
// The display server's errors on resources that may be gone, let pass since the last
// call, in words (request and resource), for the log.
std::vector<std::string> TakeDisplayErrorsLetPass();

// The part of the first display that panels and docks leave free (the whole display where
// the work area told misses it); false before StartVideo or when the display does not say.
bool GetWorkArea(SScreenArea& area);
// The part of a work area on the screen; the screen where none is.
SScreenArea AreaOnScreen(const SScreenArea& work, const SScreenArea& screen);

// The screen saver and display blanking stay off while full screen.
void SetScreenSaverEnabled(bool enabled);

} // namespace kt::platform
