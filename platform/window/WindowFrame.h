#pragma once
#include "platform/window/ManagerAnswer.h"
#include "platform/x11/FrameExtents.h"

#include <chrono>
#include <optional>

// The frame a window manager draws around the main window, as the shell asks for it (see
// x11/FrameExtents.h).
namespace kt::platform {

class CWindow;

// The frame the manager would draw around a window like the main window, asked before it
// shows; false where none runs or it did not answer within the limit.
bool AskFrameExtents(const CWindow& window, bool resizable, SWindowBorders& frame,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(200));
// The frame drawn around the main window and where it stands; nothing while it does not show.
std::optional<SDrawnFrame> ReadDrawnFrame(const CWindow& window);
// Waits until the server has handled every request so far; false where it is not asked.
bool SyncWithDisplay(const CWindow& window);
// The mark of place and size requests about to be made for the window, and whether the
// manager has answered them since (x11/ConfigureAnswers.h): a look before that reads the
// window as it was.
unsigned long MarkPlacingRequests(const CWindow& window);
bool ManagerAnsweredSince(const CWindow& window, unsigned long mark);
// The client area and the frame of a frame drawn, as the manager's answer is judged.
SPlacementLook LookOf(const SDrawnFrame& drawn);

} // namespace kt::platform
