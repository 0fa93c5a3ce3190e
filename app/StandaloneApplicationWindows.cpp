#include "app/StandaloneApplicationWindows.h"

#include "app/Application.h"
#include "core/diag/Log.h"
#include "core/time/TickCount.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Renderer.h"
#include "platform/gpu/Device.h"
#include "platform/window/MainWindowPointer.h"
#include "platform/window/Pointer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"

namespace kt::core {

using namespace platform;

namespace {

bool IsButtonPress(uint32_t message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// How often the desktop's mode and work area are looked at for changes.
constexpr uint32_t kDesktopCheckMs = 1000;
constexpr int kNotificationCount = 7;

bool operator!=(const SDisplaySize& a, const SDisplaySize& b)
{
    return a.Width != b.Width || a.Height != b.Height;
}

bool operator!=(const SScreenArea& a, const SScreenArea& b)
{
    return a.X != b.X || a.Y != b.Y || a.Width != b.Width || a.Height != b.Height;
}

} // namespace

CStandaloneApplicationWindows::CStandaloneApplicationWindows(bool resizable)
    : m_Resizable(resizable), m_Placing([this] { return ReadWorkArea(); },
                                        [](const std::string& line) {
                                            CLog::Instance().Print("app", LogTrace, "%s", line.c_str());
                                        })
{
    // Started once here and held until Shutdown: every desktop query before the window
    // (its size, the mode list) then finds it up instead of connecting again.
    m_VideoStarted = StartVideo(m_VideoError);
    GetDesktopSize(m_DisplayMode);
    m_SeenDisplay = m_DisplayMode;
}

CStandaloneApplicationWindows::~CStandaloneApplicationWindows()
{
    Shutdown();
}

bool CStandaloneApplicationWindows::Init()
{
    if (!m_VideoStarted) {
        m_VideoError.clear();
        m_VideoStarted = StartVideo(m_VideoError);
        if (!m_VideoStarted) {
            CLog::Instance().Print("app", LogError, "%s", m_VideoError.c_str());
            return false;
        }
    }
    if (!m_Cursors) {
        m_Cursors = std::make_unique<CSystemCursors>();
        m_SeenWorkArea = ReadWorkArea();
        m_LastDesktopCheck = GetTickCount();
    }
    for (int id = 1; id <= kNotificationCount; ++id)
        OnNotification(id, false);
    return true;
}

void CStandaloneApplicationWindows::Shutdown()
{
    m_NotifyListener.Close();
    m_InstanceMutex.Release();
    // Cursors belong to the display connection and go before it.
    m_Cursors.reset();
    if (m_MainWindow) {
        m_MainWindow->Destroy();
        m_MainWindow.reset();
        // Those of the window's end come in as it goes.
        LogErrorsLetPass();
    }
    if (m_VideoStarted) {
        StopVideo();
        m_VideoStarted = false;
    }
    m_Posted.clear();
}

void CStandaloneApplicationWindows::MessageLoop()
{
    for (;;) {
        if (m_LoopStop)
            break;
        ShowOwedWindow();
        if (!m_QuitRequested) {
            WindowMessage message;
            if (TakeMessage(message))
                WindowProcedure(message);
        }
        if (m_QuitRequested)
            break;
        StepFrame();
        DrawFrame();
    }
    m_LoopStop = false;
}

bool CStandaloneApplicationWindows::TakeMessage(WindowMessage& message)
{
    CollectDesktopNotices();
    if (!m_Posted.empty()) {
        message = m_Posted.front();
        m_Posted.pop_front();
        m_LastMessageTime = GetTickCount();
        return true;
    }
    if (!m_Pump.Next(message))
        return false;
    m_LastMessageTime = m_Pump.LastMessageTime();
    m_ClickedSinceLook = m_ClickedSinceLook || IsButtonPress(message.message);
    return true;
}

void CStandaloneApplicationWindows::LogErrorsLetPass()
{
    for (const std::string& line : TakeDisplayErrorsLetPass())
        CLog::Instance().Print("app", LogWarning, "%s", line.c_str());
}

void CStandaloneApplicationWindows::PostWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowMessage posted;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    m_Posted.push_back(posted);
}

void CStandaloneApplicationWindows::CollectDesktopNotices()
{
    if (m_NotifyListener.IsListening() && m_NotifyListener.Poll())
        PostWindowMessage(m_NotifyMessage, 0, 0);

    // A window manager may carry out a full-screen switch after the switch returned, and
    // SDL, which counted on it, reports no resize then: the window's real size is watched.
    CRect client;
    GetClientRect(client);
    // Asking for its size fails once another program destroyed the window: that ends
    // the game as a close does.
    if (m_MainWindow && m_MainWindow->IsLost() && !m_LossTold) {
        m_LossTold = true;
        CLog::Instance().Print("app", LogWarning, "the main window was destroyed from outside; closing");
        PostWindowMessage(WM_CLOSE, 0, 0);
    }
    if (client.Width > 0 && client.Height > 0 && client != m_SeenClient) {
        if (m_SeenClient.Width > 0)
            PostWindowMessage(WM_SIZE, SIZE_RESTORED, MakeLParam(client.Width, client.Height));
        m_SeenClient = client;
    }
    CentreOnceFramed();
    // Where no window manager runs (none from the start, or one that ended), nobody else
    // hands the keys over, and SDL hears of none the pointer gives: the game would stay
    // inactive for good.
    if (m_MainWindow) {
        const SFocusState seen = m_Focus.Seen;
        const bool looked = m_Focus.Looked;
        const std::optional<bool> managerRuns = FollowKeyboardFocus(*m_MainWindow, m_Focus, m_ClickedSinceLook);
        // Where the pointer rests counts only where it hands the keys over.
        const bool pointerCounts = managerRuns == false || PointerHandsKeys(m_Focus.Seen);
        if (m_Focus.Looked && (!looked || m_Focus.Seen.Focus != seen.Focus ||
                               (pointerCounts && m_Focus.Seen.Pointer != seen.Pointer)))
            CLog::Instance().Print("focus", LogTrace, "keyboard focus: %s", DescribeFocus(m_Focus.Seen).c_str());
        // Told in the log once the window has made its choice about the focus.
        if (managerRuns)
            NoteWindowManager(*managerRuns, m_Focus.Manager);
        WatchManagerFullscreen();
    }
    m_ClickedSinceLook = false;
    LogErrorsLetPass();
    // Nor of the window moving under a pointer that stays: the pointer's place in the
    // window changed, and the next click must carry the new one.
    CPoint origin;
    if (m_MainWindow && GetServerWindowPosition(*m_MainWindow, origin.X, origin.Y) && origin != m_SeenOrigin) {
        m_SeenOrigin = origin;
        RereadMainWindowPointer();
    }

    const uint32_t now = GetTickCount();
    if (!m_VideoStarted || now - m_LastDesktopCheck < kDesktopCheckMs)
        return;
    m_LastDesktopCheck = now;
    SDisplaySize display;
    if (GetDesktopSize(display) && display != m_SeenDisplay) {
        m_SeenDisplay = display;
        // The desktop keeps four bytes a pixel whatever its depth.
        PostWindowMessage(WM_DISPLAYCHANGE, 32, MakeLParam(display.Width, display.Height));
    }
    WatchDrawnFrame();
    const SScreenArea workArea = ReadWorkArea();
    if (workArea != m_SeenWorkArea) {
        m_SeenWorkArea = workArea;
        PostWindowMessage(WM_SETTINGCHANGE, 0, 0);
    }
}

void CStandaloneApplicationWindows::NoteWindowManager(bool runs, unsigned long manager)
{
    if (m_ManagerKnown && runs == m_ManagerRuns && (!runs || manager == m_Manager))
        return;
    // A manager restarted, or replaced by another, counts as one that starts.
    const bool started = m_ManagerKnown && runs;
    const bool ended = m_ManagerKnown && m_ManagerRuns && !runs;
    m_ManagerKnown = true;
    m_ManagerRuns = runs;
    m_Manager = manager;
    m_Placing.ForgetManager(started, runs);
    // A manager that starts frames the window where it finds it: it is centred again
    // with that frame, made smaller where it would no longer fit.
    if (started && m_MainWindow && !m_MainWindow->IsFullscreen())
        m_Placing.Begin(true);
    CLog::Instance().Print("app", LogTrace, runs ? "a window manager runs" : "no window manager runs");
    // One that ended leaves the window where its frame had it: unframed, it stands where
    // the settings and the centring put it.
    if (ended && m_MainWindow && !m_MainWindow->IsFullscreen())
        RefitWindow();
    if (started && AskFullscreenAgain(*m_MainWindow))
        CLog::Instance().Print("app", LogInfo, "full screen asked again of the window manager");
}

intptr_t CStandaloneApplicationWindows::WindowProcedure(const WindowMessage& message)
{
    CMessageRecords::CScope scope(m_Records, message);
    if (!scope.IsValid()) {
        CLog::Instance().Print("app", LogError, "window messages nest too deeply; message 0x%04x dropped",
                               message.message);
        return 0;
    }
    WindowMessage& record = m_Records.Current();
    CApplication* application = GetApplication();
    // A quit request stands for the whole program, window or not.
    if (!application || (!m_MainWindow && message.message != WM_CLOSE)) {
        DefaultHandling();
        return record.result;
    }
    graphics::CRenderer& renderer = application->GetRenderer();
    switch (message.message) {
    case WM_PAINT:
        // Drawn also while inactive: without a compositor nobody keeps the window's
        // picture, and an exposed window would stay black.
        DrawExposedFrame();
        record.result = 0;
        break;
    case WM_SETTINGCHANGE:
        if (renderer.IsFullscreen()) {
            application->OnWindowMessage();
        } else {
            renderer.RequestModeRestore(renderer.IsColour32());
            record.result = 1;
        }
        break;
    case WM_DISPLAYCHANGE:
        OnDisplayChange(record);
        break;
    default:
        if (m_NotifyMessage != 0 && message.message == m_NotifyMessage)
            BringToFront();
        application->OnWindowMessage();
        break;
    }
    return record.result;
}

void CStandaloneApplicationWindows::OnDisplayChange(WindowMessage& record)
{
    record.result = 1;
    const int width = LoWord(static_cast<uintptr_t>(record.lParam));
    const int height = HiWord(static_cast<uintptr_t>(record.lParam));
    const bool colour32 = record.wParam == 32;
    graphics::CRenderer& renderer = GetApplication()->GetRenderer();
    if (width == renderer.GetWidth() && height == renderer.GetHeight() && colour32 == renderer.IsColour32())
        return;
    GetDesktopSize(m_DisplayMode);
    renderer.RequestModeRestore(colour32);
    if (gpu::CDevice* device = graphics::CDirect3DDevice::Instance().GetDevice())
        device->NotifyDisplayChanged();
}

void CStandaloneApplicationWindows::BringToFront()
{
    if (!m_MainWindow)
        return;
    CLog::Instance().Print("app", LogInfo, "another start asked for the window");
    if (IsWindowMinimized(*m_MainWindow))
        RestoreWindow(*m_MainWindow);
    RaiseWindow(*m_MainWindow);
}

void CStandaloneApplicationWindows::DefaultHandling()
{
    WindowMessage& record = m_Records.Current();
    record.result = 0;
    if (record.message == WM_SYSCOMMAND && record.wParam == SC_RESTORE && m_MainWindow)
        RestoreWindow(*m_MainWindow);
    // A closed window stays until Shutdown: the loop ends right after the close.
}

} // namespace kt::core
