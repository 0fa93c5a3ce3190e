/*
 * Passes the window's SDL handle to the X11 code that asks the server. A mark is taken before a
 * place is requested and checked afterwards for the manager's answer.
 */
#include "platform/window/WindowFrame.h"

#include "platform/window/Window.h"
#include "platform/x11/ConfigureAnswers.h"
#include "platform/x11/ServerWindowSize.h"

namespace kt::platform {

bool AskFrameExtents(const CWindow& window, bool resizable, SWindowBorders& frame, std::chrono::milliseconds limit)
{
    return AskFrameExtents(window.GetSdlWindow(), resizable, frame, limit);
}

std::optional<SDrawnFrame> ReadDrawnFrame(const CWindow& window)
{
    return ReadDrawnFrame(window.GetSdlWindow());
}

bool SyncWithDisplay(const CWindow& window)
{
    return SyncWithServer(window.GetSdlWindow());
}

unsigned long MarkPlacingRequests(const CWindow& window)
{
    return MarkConfigureRequests(window.GetSdlWindow());
}

bool ManagerAnsweredSince(const CWindow& window, unsigned long mark)
{
    return ConfiguredSince(window.GetSdlWindow(), mark);
}

SPlacementLook LookOf(const SDrawnFrame& drawn)
{
    const SWindowBorders& frame = drawn.Frame;
    // Both sides' widths come off the outer size: an 810 x 640 frame at 100, 50 with 5 left and
    // right, 30 top and 10 bottom holds an 800 x 600 client at 105, 80.
    const SScreenArea client{drawn.Outer.X + frame.Left, drawn.Outer.Y + frame.Top,
                             drawn.Outer.Width - frame.Left - frame.Right,
                             drawn.Outer.Height - frame.Top - frame.Bottom};
    return SPlacementLook{client, drawn.Outer, frame};
}

} // namespace kt::platform
