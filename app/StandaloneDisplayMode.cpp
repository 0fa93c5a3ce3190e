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
            m_Placing.AskSize(width, height);
            if (leavingFullscreen || m_RefitForFrame) {
                PlaceCentred(width, height);
                m_Placing.Begin(true);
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
        int x = 0;
        int y = 0;
        CentredFrameCorner(width, height, x, y);
        place = m_Placing.BeginShowing(width, height, x, y);
    }
    if (m_MainWindow) {
        m_Placing.OweAnswer(MarkPlacingRequests(*m_MainWindow));
        m_MainWindow->Place(width, height, *place);
    } else if (!OpenMainWindow(fullscreen, width, height, place, false)) {
        return false;
    } else {
        m_Placing.OweAnswer(0);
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
    if (!m_MainWindow || m_MainWindow->IsFullscreen() || (m_ManagerKnown && !m_ManagerRuns))
        return;
    if (m_Placing.Confirm(*m_MainWindow, SScreenArea{0, 0, m_DisplayMode.Width, m_DisplayMode.Height}))
        RefitWindow();
}

void CStandaloneApplicationWindows::WatchDrawnFrame()
{
    if (m_RefitForFrame || !m_MainWindow || m_MainWindowUnshown || m_MainWindow->IsFullscreen() || !m_ManagerKnown ||
        !m_ManagerRuns)
        return;
    m_Placing.WatchDrawnFrame(*m_MainWindow);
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
    m_Placing.LearnToldFrame(*m_MainWindow);
}

void CStandaloneApplicationWindows::PlaceCentred(int width, int height)
{
    int x = 0;
    int y = 0;
    CentredFrameCorner(width, height, x, y);
    m_Placing.PlaceFrameAt(*m_MainWindow, x, y);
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

void CStandaloneApplicationWindows::AskFrameOnce(int width, int height)
{
    if (m_Placing.FrameAsked() || m_Placing.FrameKnown() || (m_ManagerKnown && !m_ManagerRuns))
        return;
    // The manager is looked for on the window's connection, not on one opened for that:
    // before the first window shows it is made here, unshown, where no frame would put it.
    if (!m_MainWindow) {
        CWindow::SFramePlace corner{0, 0};
        CentreOuterSize(width, height, corner.X, corner.Y);
        OpenMainWindow(false, width, height, corner, false);
    }
    m_Placing.AskFrame(m_MainWindow.get(), m_Resizable);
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
    const SWindowBorders& frame = m_Placing.Frame();
    rect.Width += frame.Left + frame.Right;
    rect.Height += frame.Top + frame.Bottom;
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
