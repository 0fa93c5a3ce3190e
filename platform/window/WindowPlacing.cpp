#include "platform/window/WindowPlacing.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace kt::platform {

void CWindowPlacing::AskFrame(const CWindow* window, bool resizable)
{
    m_FrameAsked = true;
    if (!window)
        return;
    SWindowBorders frame;
    if (AskFrameExtents(*window, resizable, frame))
        m_Frame = frame;
    Tell("the window manager's frame: %d, %d, %d, %d (left, right, top, bottom)", m_Frame.Left, m_Frame.Right,
         m_Frame.Top, m_Frame.Bottom);
}

void CWindowPlacing::LearnToldFrame(const CWindow& window)
{
    const SWindowBorders frame = GetWindowBorders(window);
    // The frame drawn, once there is one, is taken where the window's answer is confirmed.
    if (!frame.IsNone() && !ReadDrawnFrame(window))
        m_Frame = frame;
}

void CWindowPlacing::ForgetManager(bool started, bool runs)
{
    // The manager seen first is the one asked at the start: asked again, one that never
    // answers would hold the program up a second time.
    if (started)
        m_FrameAsked = false;
    // Another manager draws another frame, and none draws none.
    if (started || !runs) {
        m_Frame = SWindowBorders();
        m_PlaceShift = SCorner();
        m_JudgedFrame = SWindowBorders();
    }
}

CWindow::SFramePlace CWindowPlacing::BeginShowing(int width, int height, int x, int y)
{
    m_FrameCorner = {x, y};
    m_AskedClient = {width, height};
    Begin(true);
    const SCorner asked = AskedCorner(m_FrameCorner);
    return CWindow::SFramePlace{asked.X, asked.Y};
}

void CWindowPlacing::PlaceFrameAt(CWindow& window, int x, int y)
{
    m_FrameCorner = {x, y};
    // The manager's answer is looked at anew, with what corrections are left.
    Begin(m_MoveLeft);
    const SCorner asked = AskedCorner(m_FrameCorner);
    OweAnswer(MarkPlacingRequests(window));
    SetWindowFramePosition(window, asked.X, asked.Y);
}

void CWindowPlacing::Begin(bool moveLeft)
{
    m_FrameToConfirm = true;
    m_MoveLeft = moveLeft;
    m_AskedAgain = false;
    m_LastLook.reset();
}

void CWindowPlacing::OweAnswer(unsigned long mark)
{
    m_AnswerOwed = true;
    m_AnswerMark = mark;
    m_AnswerAskedAt = std::chrono::steady_clock::now();
}

bool CWindowPlacing::Confirm(CWindow& window, const SScreenArea& screen)
{
    if (!m_FrameToConfirm)
        return false;
    // What the manager draws decides: a manager may tell a frame other than it draws, or
    // none at all, put the frame elsewhere than asked, or size the window itself.
    const std::optional<SDrawnFrame> drawn = ReadDrawnFrame(window);
    if (LetGoByManager(drawn))
        return false;
    if (!drawn) {
        // Shown in no frame of the manager's yet: the frame SDL was told, where it was told one.
        const SWindowBorders told = GetWindowBorders(window);
        if (told.IsNone())
            return false;
        m_FrameToConfirm = false;
        m_JudgedFrame = told;
        return told != m_Frame && TakeFrame(told, true);
    }
    m_WindowInFrame = drawn->InFrame;
    // Read again once the server has handled every request so far: a frame the manager
    // is still changing reads otherwise.
    SyncWithDisplay(window);
    const std::optional<SDrawnFrame> again = ReadDrawnFrame(window);
    if (!again)
        return false;
    const SPlacementLook look = LookOf(*drawn);
    SPlacementAsked asked;
    asked.Width = m_AskedClient.X;
    asked.Height = m_AskedClient.Y;
    asked.CornerX = m_FrameCorner.X;
    asked.CornerY = m_FrameCorner.Y;
    asked.Frame = m_Frame;
    asked.Screen = screen;
    asked.MoveLeft = m_MoveLeft;
    asked.AskedAgain = m_AskedAgain;
    const EManagerAnswer answer =
        JudgeManagerAnswer(asked, look, LookOf(*again), m_LastLook, ManagerAnswered(window));
    m_LastLook = look;
    if (answer == EManagerAnswer::Wait)
        return false;
    m_FrameToConfirm = false;
    m_JudgedFrame = look.Frame;
    switch (answer) {
    case EManagerAnswer::Take:
        if (look.Frame != m_Frame)
            TakeFrame(look.Frame, false);
        break;
    case EManagerAnswer::Sized:
        Tell("the window manager sized the window itself: %d x %d at %d, %d", look.Client.Width, look.Client.Height,
             look.Client.X, look.Client.Y);
        break;
    case EManagerAnswer::Refit:
        return TakeFrame(look.Frame, true);
    case EManagerAnswer::Move: {
        // A manager that takes the place asked for as another corner's, asked there twice
        // (i3 puts the client area there, its title bar above): asked again that much the
        // other way, and asked so from then on.
        m_MoveLeft = false;
        m_PlaceShift.X += look.Outer.X - m_FrameCorner.X;
        m_PlaceShift.Y += look.Outer.Y - m_FrameCorner.Y;
        const SCorner corrected = AskedCorner(m_FrameCorner);
        Tell("the window manager put the frame at %d, %d, not at %d, %d; placed again (asked at %d, %d)", look.Outer.X,
             look.Outer.Y, m_FrameCorner.X, m_FrameCorner.Y, corrected.X, corrected.Y);
        PlaceFrameAt(window, m_FrameCorner.X, m_FrameCorner.Y);
        break;
    }
    case EManagerAnswer::AskAgain:
    case EManagerAnswer::PlaceAgain: {
        // Asked there once more: off by its frame's widths at the first answer, the same
        // answer again is the manager's rule; off by none of them, nothing is learnt of
        // its way with places.
        const bool offByFrame = answer == EManagerAnswer::AskAgain;
        m_MoveLeft = offByFrame;
        Tell("the window manager put the frame at %d, %d, not at %d, %d; asked there again", look.Outer.X,
             look.Outer.Y, m_FrameCorner.X, m_FrameCorner.Y);
        PlaceFrameAt(window, m_FrameCorner.X, m_FrameCorner.Y);
        m_AskedAgain = offByFrame;
        break;
    }
    case EManagerAnswer::Wait:
        break;
    }
    return false;
}

void CWindowPlacing::WatchDrawnFrame(const CWindow& window)
{
    if (m_FrameToConfirm)
        return;
    const std::optional<SDrawnFrame> drawn = ReadDrawnFrame(window);
    if (drawn && !LetGoByManager(drawn) && drawn->Frame != m_JudgedFrame)
        Begin(true);
}

CWindowPlacing::SCorner CWindowPlacing::AskedCorner(const SCorner& corner) const
{
    // A manager that takes the place asked for as another corner's is off by no more than
    // its frame, and a place off the work area is asked of none: a correction past either
    // comes of a manager that places windows itself.
    const SScreenArea work = m_WorkArea();
    const int acrossX = m_Frame.Left + m_Frame.Right;
    const int acrossY = m_Frame.Top + m_Frame.Bottom;
    const int x = corner.X - std::clamp(m_PlaceShift.X, -acrossX, acrossX);
    const int y = corner.Y - std::clamp(m_PlaceShift.Y, -acrossY, acrossY);
    return {std::max(x, work.X), std::max(y, work.Y)};
}

bool CWindowPlacing::TakeFrame(const SWindowBorders& frame, bool refit)
{
    m_Frame = frame;
    Tell("the window manager draws a frame of %d, %d, %d, %d (left, right, top, bottom)", m_Frame.Left, m_Frame.Right,
         m_Frame.Top, m_Frame.Bottom);
    // Sized again for each frame that settles (herbstluftwm lays its frame out in steps):
    // the window placed with it may still be placed again once.
    return refit;
}

bool CWindowPlacing::LetGoByManager(const std::optional<SDrawnFrame>& drawn) const
{
    // A manager that ended leaves its WM_STATE on the window it let go to the root: one
    // that put it in a frame before frames it again, or draws the border of its own.
    return drawn && !drawn->InFrame && drawn->Frame.IsNone() && m_WindowInFrame;
}

bool CWindowPlacing::ManagerAnswered(const CWindow& window)
{
    // A manager that keeps to the conventions answers every request, one it refuses too;
    // one that does not is judged by what it shows once that has settled, given as long
    // as a switch to full screen is.
    if (m_AnswerOwed && (ManagerAnsweredSince(window, m_AnswerMark) ||
                         std::chrono::steady_clock::now() - m_AnswerAskedAt >=
                             std::chrono::milliseconds(kManagerAnswerMs)))
        m_AnswerOwed = false;
    return !m_AnswerOwed;
}

void CWindowPlacing::Tell(const char* format, ...) const
{
    if (!m_Trace)
        return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    m_Trace(line);
}

} // namespace kt::platform
