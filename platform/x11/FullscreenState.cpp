/*
 * Reads the window's list of state atoms and looks for the full-screen one in it; a list that
 * comes back empty counts as not full screen.
 */
#include "platform/x11/FullscreenState.h"

#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace kt::platform {

bool HasFullscreenState(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const std::vector<unsigned long> states = ReadProperty32(display, window, state, XA_ATOM, 64);
    return std::find(states.begin(), states.end(), fullscreen) != states.end();
}

} // namespace kt::platform
