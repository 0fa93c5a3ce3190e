#pragma once
#include "platform/x11/ScreenGeometry.h"

#include <chrono>
#include <optional>

struct SDL_Window;

// The frame a window manager draws around the main window: asked of it before the window
// shows, or read from the window it put the main window in once it shows.
namespace kt::platform {


// The frame a window manager would draw around a window of the game's, asked of it before
// the window shows (_NET_REQUEST_FRAME_EXTENTS, for a window it never sees mapped). False
// where no manager runs on the window's screen (looked for on the window's connection,
// so that a start without one opens no other) or it did not answer within the limit: a
// manager that takes the request answers at once (also one that does not list it among
// its hints, as i3), and the start waits no longer for one that does not (the window is
// placed again once framed).
bool AskFrameExtents(SDL_Window* window, bool resizable, SWindowBorders& frame,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(200));

// The frame the manager draws and where it stands, as the window it put the main window
// in covers the screen: what a manager that tells no frame, or tells another than it
// draws, shows, and where a manager that takes a place asked for otherwise puts it.
struct SDrawnFrame {
    // The part of it that shows.
    SWindowBorders Frame;
    // Its outer rectangle on the screen, as much as shows (the client area's where none
    // is drawn).
    SScreenArea Outer;
    // In a window of the manager's own; false where it shows on the root (a manager that
    // does not reparent draws the window's own border as its frame).
    bool InFrame = false;
};
// Nothing while the window does not show, or shows on the root with no manager to
// manage it.
std::optional<SDrawnFrame> ReadDrawnFrame(SDL_Window* window);

// The frame's widths from a client area and the outer rectangle around it, both in screen
// coordinates; nothing where the outer one does not hold the client area's corner. Where
// the client area sticks out of it at the right or the bottom, the frame has none there.
std::optional<SWindowBorders> FrameAround(const SScreenArea& client, const SScreenArea& outer);

// The part of a frame drawn that shows where its edges may be see-through: the frame the
// manager tells (_NET_FRAME_EXTENTS, without such edges) where it lies within the one
// drawn; the one drawn where none is told, or one it does not hold.
SWindowBorders VisibleFrame(const SWindowBorders& drawn, const std::optional<SWindowBorders>& told);

} // namespace kt::platform
