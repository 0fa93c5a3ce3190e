// The main window's mode (a window centred in the work area, or the whole desktop) and
// the coordinate and size questions the application asks of it.
#include "app/StandaloneApplicationWindows.h"

#include "app/Application.h"
#include "app/ScreenModeRules.h"
#include "core/diag/Log.h"
#include "core/time/TickCount.h"
#include "core/text/Utf.h"
#include "graphics/Renderer.h"
#include "platform/window/MainWindowPointer.h"
#include "platform/window/Window.h"
#include "platform/window/ManagerAnswer.h"
#include "platform/window/WindowFrame.h"

#include <algorithm>

namespace kt::core {

using namespace platform;

bool CStandaloneApplicationWindows::SetDisplayMode(bool fullscreen, bool colour32, int width, int height)
{
    CApplication* application = GetApplication();
    // Coming back from full screen the window is centred again; between two window
    // sizes it keeps its place.
    const bool leavingFullscreen = !fullscreen && application && application->GetRenderer().IsFullscreen();
    if (m_MainWindow && !m_MainWindowUnshown) {
        if (!m_MainWindow->SetFullscreen(fullscreen)) {
            CLog::Instance().Print("app", LogError, "cannot switch the main window to %s",
                                   fullscreen ? "full screen" : "a window");
            return false;
        }
        SetAlwaysOnTop(*m_MainWindow, fullscreen);
        if (!fullscreen) {
            m_MainWindow->SetClientSize(width, height);
            m_AskedClient = CPoint(width, height);
            if (leavingFullscreen || m_RefitForFrame) {
                PlaceCentred(width, height);
                BeginPlacing(true);
            }
        }
        m_RefitForFrame = false;
        // The window moved under a pointer that stayed: the pointer is drawn where it is
        // from the next frame, and the window keeps the focus a manager may have taken.
        RereadMainWindowPointer();
        RaiseWindow(*m_MainWindow);
    } else if (!ShowMainWindow(fullscreen, width, height)) {
        return false;
    }
    m_ManagerFullscreen.Ask(fullscreen);
    if (!fullscreen)
        LearnFrame();
    SetScreenSaverEnabled(!fullscreen);
    return true;
}

bool CStandaloneApplicationWindows::ShowMainWindow(bool fullscreen, int width, int height)
{
    // The window made unshown to look for a manager is a window's: full screen opens anew.
    if (fullscreen && m_MainWindow) {
        m_MainWindow.reset();
        m_MainWindowUnshown = false;
    }
    // A window manager frames a window where it first shows: centred with its frame
    // from the start, the frame asked of the manager beforehand.
    std::optional<CWindow::SFramePlace> place;
    if (!fullscreen) {
        CentredFrameCorner(width, height, m_FrameCorner.X, m_FrameCorner.Y);
        const CPoint asked = AskedCorner(m_FrameCorner);
        place = CWindow::SFramePlace{asked.X, asked.Y};
        m_AskedClient = CPoint(width, height);
        BeginPlacing(true);
    }
    if (m_MainWindow) {
        OweAnswer(MarkPlacingRequests(*m_MainWindow));
        m_MainWindow->Place(width, height, *place);
    } else if (!OpenMainWindow(fullscreen, width, height, place, false)) {
        return false;
    } else {
        OweAnswer(0);
    }
    m_MainWindowUnshown = false;
    m_ShowOwed = true;
    if (fullscreen)
        SetAlwaysOnTop(*m_MainWindow, true);
    return true;
}

void CStandaloneApplicationWindows::ShowOwedWindow()
{
    if (!m_ShowOwed || !m_MainWindow)
        return;
    m_ShowOwed = false;
    m_MainWindow->Show();
    // A new window comes to the front with the focus, as the desktop would give it.
    RaiseWindow(*m_MainWindow);
}

bool CStandaloneApplicationWindows::OpenMainWindow(bool fullscreen, int width, int height,
                                                   const std::optional<CWindow::SFramePlace>& place, bool shown)
{
    CApplication* application = GetApplication();
    const std::string title = application ? WideToUtf8(application->GetWindowTitle()) : std::string();
    auto window = std::make_unique<CWindow>();
    std::string error;
    if (!window->Create(title, width, height, fullscreen, error, place, shown)) {
        CLog::Instance().Print("app", LogError, "cannot create the main window: %s", error.c_str());
        return false;
    }
    m_MainWindow = std::move(window);
    m_MainWindowUnshown = !shown;
    SetResizable(*m_MainWindow, m_Resizable);
    return true;
}

void CStandaloneApplicationWindows::WatchManagerFullscreen()
{
    // Without a manager the window covers the screen as the game asks.
    if (!m_MainWindow || m_MainWindowUnshown || !m_ManagerKnown || !m_ManagerRuns)
        return;
    // A window not shown (minimised, on another desktop) shows neither.
    const std::optional<bool> covers = m_MainWindow->CoversDisplay();
    const std::optional<bool> taken =
        covers ? m_ManagerFullscreen.See(*covers, IsStatedFullscreen(*m_MainWindow), GetTickCount()) : std::nullopt;
    if (!taken)
        return;
    if (m_ManagerFullscreen.Refused())
        CLog::Instance().Print("app", LogWarning, "the window manager %s; the game stays %s",
                               *taken ? "kept the window covering the screen" : "did not make the window cover the screen",
                               *taken ? "full screen" : "in a window");
    else
        CLog::Instance().Print("app", LogInfo, "the window manager switched the window to %s",
                               *taken ? "full screen" : "a window");
    PostWindowMessage(kManagerScreenModeMessage, *taken ? 1 : 0, 0);
}

void CStandaloneApplicationWindows::CentreOnceFramed()
{
    if (!m_FrameToConfirm || !m_MainWindow || m_MainWindow->IsFullscreen() || (m_ManagerKnown && !m_ManagerRuns))
        return;
    // What the manager draws decides: a manager may tell a frame other than it draws, or
    // none at all, put the frame elsewhere than asked, or size the window itself.
    const std::optional<SDrawnFrame> drawn = ReadDrawnFrame(*m_MainWindow);
    if (LetGoByManager(drawn))
        return;
    if (!drawn) {
        // Shown in no frame of the manager's yet: the frame SDL was told, where it was told one.
        const SWindowBorders told = GetWindowBorders(*m_MainWindow);
        if (told.IsNone())
            return;
        m_FrameToConfirm = false;
        m_JudgedFrame = told;
        if (told != m_Frame)
            TakeFrame(told, true);
        return;
    }
    m_WindowInFrame = drawn->InFrame;
    // Read again once the server has handled every request so far: a frame the manager
    // is still changing reads otherwise.
    SyncWithDisplay(*m_MainWindow);
    const std::optional<SDrawnFrame> again = ReadDrawnFrame(*m_MainWindow);
    if (!again)
        return;
    const SPlacementLook look = LookOf(*drawn);
    SPlacementAsked asked;
    asked.Width = m_AskedClient.X;
    asked.Height = m_AskedClient.Y;
    asked.CornerX = m_FrameCorner.X;
    asked.CornerY = m_FrameCorner.Y;
    asked.Frame = m_Frame;
    asked.Screen = SScreenArea{0, 0, m_DisplayMode.Width, m_DisplayMode.Height};
    asked.MoveLeft = m_MoveLeft;
    asked.AskedAgain = m_AskedAgain;
    const EManagerAnswer answer = JudgeManagerAnswer(asked, look, LookOf(*again), m_LastLook, ManagerAnswered());
    m_LastLook = look;
    if (answer == EManagerAnswer::Wait)
        return;
    m_FrameToConfirm = false;
    m_JudgedFrame = look.Frame;
    switch (answer) {
    case EManagerAnswer::Take:
        if (look.Frame != m_Frame)
            TakeFrame(look.Frame, false);
        break;
    case EManagerAnswer::Sized:
        CLog::Instance().Print("app", LogTrace, "the window manager sized the window itself: %d x %d at %d, %d",
                               look.Client.Width, look.Client.Height, look.Client.X, look.Client.Y);
        break;
    case EManagerAnswer::Refit:
        TakeFrame(look.Frame, true);
        break;
    case EManagerAnswer::Move: {
        // A manager that takes the place asked for as another corner's, asked there twice
        // (i3 puts the client area there, its title bar above): asked again that much the
        // other way, and asked so from then on.
        m_MoveLeft = false;
        m_PlaceShift.X += look.Outer.X - m_FrameCorner.X;
        m_PlaceShift.Y += look.Outer.Y - m_FrameCorner.Y;
        const CPoint corrected = AskedCorner(m_FrameCorner);
        CLog::Instance().Print(
            "app", LogTrace, "the window manager put the frame at %d, %d, not at %d, %d; placed again (asked at %d, %d)",
            look.Outer.X, look.Outer.Y, m_FrameCorner.X, m_FrameCorner.Y, corrected.X, corrected.Y);
        PlaceFrameAt(m_FrameCorner.X, m_FrameCorner.Y);
        break;
    }
    case EManagerAnswer::AskAgain:
    case EManagerAnswer::PlaceAgain: {
        // Asked there once more: off by its frame's widths at the first answer, the same
        // answer again is the manager's rule; off by none of them, nothing is learnt of
        // its way with places.
        const bool offByFrame = answer == EManagerAnswer::AskAgain;
        m_MoveLeft = offByFrame;
        CLog::Instance().Print("app", LogTrace,
                               "the window manager put the frame at %d, %d, not at %d, %d; asked there again",
                               look.Outer.X, look.Outer.Y, m_FrameCorner.X, m_FrameCorner.Y);
        PlaceFrameAt(m_FrameCorner.X, m_FrameCorner.Y);
        m_AskedAgain = offByFrame;
        break;
    }
    case EManagerAnswer::Wait:
        break;
    }
}

void CStandaloneApplicationWindows::TakeFrame(const SWindowBorders& frame, bool refit)
{
    m_Frame = frame;
    CLog::Instance().Print("app", LogTrace,
                           "the window manager draws a frame of %d, %d, %d, %d (left, right, top, bottom)", m_Frame.Left,
                           m_Frame.Right, m_Frame.Top, m_Frame.Bottom);
    // Sized again for each frame that settles (herbstluftwm lays its frame out in steps):
    // the window centred with it may still be placed again once.
    if (refit)
        RefitWindow();
}

bool CStandaloneApplicationWindows::LetGoByManager(const std::optional<SDrawnFrame>& drawn) const
{
    // A manager that ended leaves its WM_STATE on the window it let go to the root: one
    // that put it in a frame before frames it again, or draws the border of its own.
    return drawn && !drawn->InFrame && drawn->Frame.IsNone() && m_WindowInFrame;
}

void CStandaloneApplicationWindows::WatchDrawnFrame()
{
    if (m_FrameToConfirm || m_RefitForFrame || !m_MainWindow || m_MainWindowUnshown ||
        m_MainWindow->IsFullscreen() || !m_ManagerKnown || !m_ManagerRuns)
        return;
    // Another frame than the one last judged (its settings read late, another theme) is
    // a new answer, with a correction of its own.
    const std::optional<SDrawnFrame> drawn = ReadDrawnFrame(*m_MainWindow);
    if (drawn && !LetGoByManager(drawn) && drawn->Frame != m_JudgedFrame)
        BeginPlacing(true);
}

void CStandaloneApplicationWindows::RefitWindow()
{
    // The size asked for, fitted to the work area with the frame now known, as a changed
    // work area is (the size a later switch gives, so that it never drifts): the window is
    // centred once it has that size.
    CApplication* application = GetApplication();
    if (!application)
        return;
    m_RefitForFrame = true;
    application->GetRenderer().RequestModeRestore(application->GetRenderer().IsColour32());
}

void CStandaloneApplicationWindows::LearnFrame()
{
    // A manager that ended may leave the last frame it drew told.
    if (m_ManagerKnown && !m_ManagerRuns)
        return;
    const SWindowBorders frame = GetWindowBorders(*m_MainWindow);
    // The frame drawn, once there is one, is taken where the window is confirmed centred.
    if (!frame.IsNone() && !ReadDrawnFrame(*m_MainWindow))
        m_Frame = frame;
}

void CStandaloneApplicationWindows::PlaceCentred(int width, int height)
{
    int x = 0;
    int y = 0;
    CentredFrameCorner(width, height, x, y);
    PlaceFrameAt(x, y);
}

void CStandaloneApplicationWindows::BeginPlacing(bool moveLeft)
{
    m_FrameToConfirm = true;
    m_MoveLeft = moveLeft;
    m_AskedAgain = false;
    m_LastLook.reset();
}

void CStandaloneApplicationWindows::PlaceFrameAt(int x, int y)
{
    m_FrameCorner = CPoint(x, y);
    // The manager's answer is looked at anew, with what corrections are left.
    BeginPlacing(m_MoveLeft);
    const CPoint asked = AskedCorner(m_FrameCorner);
    OweAnswer(MarkPlacingRequests(*m_MainWindow));
    SetWindowFramePosition(*m_MainWindow, asked.X, asked.Y);
}

void CStandaloneApplicationWindows::OweAnswer(unsigned long mark)
{
    m_AnswerOwed = true;
    m_AnswerMark = mark;
    m_AnswerAskedAt = GetTickCount();
}

bool CStandaloneApplicationWindows::ManagerAnswered()
{
    // A manager that keeps to the conventions answers every request, one it refuses too;
    // one that does not is judged by what it shows once that has settled, given as long
    // as a switch to full screen is.
    if (m_AnswerOwed && (ManagerAnsweredSince(*m_MainWindow, m_AnswerMark) ||
                         GetTickCount() - m_AnswerAskedAt >= CManagerFullscreenWatch::kAnswerMs))
        m_AnswerOwed = false;
    return !m_AnswerOwed;
}

CPoint CStandaloneApplicationWindows::AskedCorner(const CPoint& corner)
{
    // A manager that takes the place asked for as another corner's is off by no more than
    // its frame, and a place off the work area is asked of none: a correction past either
    // comes of a manager that places windows itself.
    const SScreenArea work = ReadWorkArea();
    const int acrossX = m_Frame.Left + m_Frame.Right;
    const int acrossY = m_Frame.Top + m_Frame.Bottom;
    const int x = corner.X - std::clamp(m_PlaceShift.X, -acrossX, acrossX);
    const int y = corner.Y - std::clamp(m_PlaceShift.Y, -acrossY, acrossY);
    return CPoint(std::max(x, work.X), std::max(y, work.Y));
}

void CStandaloneApplicationWindows::CentredFrameCorner(int width, int height, int& x, int& y)
{
    CRect outer(0, 0, width, height);
    AdjustWindowSize(outer);
    CentreOuterSize(outer.Width, outer.Height, x, y);
}

void CStandaloneApplicationWindows::CentreOuterSize(int outerWidth, int outerHeight, int& x, int& y)
{
    const SScreenArea work = ReadWorkArea();
    CentreInWorkArea(CRect(work.X, work.Y, work.Width, work.Height), outerWidth, outerHeight, x, y);
}

bool CStandaloneApplicationWindows::FrameKnown() const
{
    return !m_Frame.IsNone();
}

void CStandaloneApplicationWindows::AskFrameOnce(int width, int height)
{
    if (m_FrameAsked || FrameKnown() || (m_ManagerKnown && !m_ManagerRuns))
        return;
    m_FrameAsked = true;
    // The manager is looked for on the window's connection, not on one opened for that:
    // before the first window shows it is made here, unshown, where no frame would put it.
    if (!m_MainWindow) {
        CWindow::SFramePlace corner{0, 0};
        CentreOuterSize(width, height, corner.X, corner.Y);
        if (!OpenMainWindow(false, width, height, corner, false))
            return;
    }
    SWindowBorders frame;
    if (AskFrameExtents(*m_MainWindow, m_Resizable, frame))
        m_Frame = frame;
    CLog::Instance().Print("app", LogTrace, "the window manager's frame: %d, %d, %d, %d (left, right, top, bottom)",
                           m_Frame.Left, m_Frame.Right, m_Frame.Top, m_Frame.Bottom);
}

SScreenArea CStandaloneApplicationWindows::ReadWorkArea()
{
    SScreenArea area;
    if (platform::GetWorkArea(area))
        return area;
    area.Width = m_DisplayMode.Width;
    area.Height = m_DisplayMode.Height;
    return area;
}

bool CStandaloneApplicationWindows::GetDisplaySize(int& width, int& height)
{
    width = m_DisplayMode.Width;
    height = m_DisplayMode.Height;
    return width > 0 && height > 0;
}

void CStandaloneApplicationWindows::GetClientRect(CRect& rect)
{
    rect = CRect();
    if (m_MainWindow)
        m_MainWindow->GetClientSize(rect.Width, rect.Height);
}

void CStandaloneApplicationWindows::AdjustWindowSize(CRect& rect)
{
    // The frame is known before the window first shows, also after a full-screen start.
    AskFrameOnce(rect.Width, rect.Height);
    rect.Width += m_Frame.Left + m_Frame.Right;
    rect.Height += m_Frame.Top + m_Frame.Bottom;
}

void CStandaloneApplicationWindows::GetWorkArea(CRect& rect)
{
    const SScreenArea area = ReadWorkArea();
    rect = CRect(0, 0, area.Width, area.Height);
}

void CStandaloneApplicationWindows::ScreenToClient(CPoint& point)
{
    int x = 0;
    int y = 0;
    if (m_MainWindow && GetWindowPosition(*m_MainWindow, x, y))
        point -= CPoint(x, y);
}

void CStandaloneApplicationWindows::ClientToScreen(CPoint& point)
{
    int x = 0;
    int y = 0;
    if (m_MainWindow && GetWindowPosition(*m_MainWindow, x, y))
        point = point + CPoint(x, y);
}

} // namespace kt::core
