#pragma once
#include "app/ManagerFullscreenWatch.h"
#include "app/MessageRecords.h"
#include "app/SystemIntegration.h"
#include "gui/desktop/SystemCursor.h"
#include "platform/shell/EventPump.h"
#include "platform/shell/InstanceNotify.h"
#include "platform/shell/SingleInstance.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"
#include "platform/window/WindowPlacing.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace kt::platform {
class CSystemCursors;
}

namespace kt::core {

// The program's window shell on the desktop: one main window, a main loop that takes one
// message per pass and then runs a frame step and a draw step, the single-instance lock,
// and the system cursor. Desktop notices the window system has no message for (a second
// instance asking for the front, a changed display mode or work area) are turned into
// the messages the application handles.
class CStandaloneApplicationWindows : public CSystemIntegration {
public:
    // The id the "Notify" request of a second instance arrives with.
    static constexpr uint32_t kNotifyMessage = 0xC000;
    // The window manager switched the window by itself: wParam 1 to full screen, 0 to a
    // window.
    static constexpr uint32_t kManagerScreenModeMessage = 0xC001;

    explicit CStandaloneApplicationWindows(bool resizable);
    ~CStandaloneApplicationWindows() override;

    bool Init() override;
    void Run() override { MessageLoop(); }
    void RequestQuit() override { m_QuitRequested = true; }
    void Shutdown() override;
    bool CheckSingleInstance() override;
    void StopLoop() override { m_LoopStop = true; }
    bool SetDisplayMode(bool fullscreen, bool colour32, int width, int height) override;
    bool GetDisplaySize(int& width, int& height) override;
    platform::WindowMessage& GetCurrentMessage() override { return m_Records.Current(); }
    void DefaultHandling() override;
    void GetClientRect(CRect& rect) override;
    void AdjustWindowSize(CRect& rect) override;
    void GetWorkArea(CRect& rect) override;
    void ScreenToClient(CPoint& point) override;
    void ClientToScreen(CPoint& point) override;
    void SetCursorPosition(const CPoint& screenPoint) override;
    void GetCursorPosition(CPoint& screenPoint) override;
    void SetCursorDescription(const gui::CSystemCursor& description, bool apply) override;
    void GetCursorDescription(gui::CSystemCursor& description) override { description = m_CursorDescription; }
    void ShowCursor(bool show) override;
    bool IsCursorShown() override { return m_CursorShown; }
    platform::CWindow* GetMainWindow() override { return m_MainWindow.get(); }
    void PostWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void ClipCursor(const CRect* screenRect) override;
    bool IsKeyHeld(uint16_t virtualKey) override;

    void MessageLoop();
    // Hands one message of the main window to its handling and returns its result.
    intptr_t WindowProcedure(const platform::WindowMessage& message);
    uint32_t GetLastMessageTime() const { return m_LastMessageTime; }

private:
    // Queues the messages for what the desktop reported since the last pass.
    void CollectDesktopNotices();
    bool TakeMessage(platform::WindowMessage& message);
    void OnDisplayChange(platform::WindowMessage& record);
    void BringToFront();
    // Keeps the frame the window manager drew while windowed, when it is known.
    void LearnFrame();
    // Centres the window of that client size, frame and all, in the work area.
    void PlaceCentred(int width, int height);
    // Where its frame's outer corner goes then.
    void CentredFrameCorner(int width, int height, int& x, int& y);
    // Where the outer corner of a window of that outer size goes.
    void CentreOuterSize(int outerWidth, int outerHeight, int& x, int& y);
    // Asks the window manager for the frame it draws around a window of that client size,
    // once while it runs and the frame is not known.
    void AskFrameOnce(int width, int height);
    // Makes the main window for its mode, or sizes the one made unshown before, centred
    // where windowed; it shows at the loop's next pass.
    bool ShowMainWindow(bool fullscreen, int width, int height);
    // The window shows once the game goes on to its frames: a box raised while the game
    // starts stands alone, with no empty window of the game behind it.
    void ShowOwedWindow();
    // Makes the main window; false, logged, where it cannot be made.
    bool OpenMainWindow(bool fullscreen, int width, int height,
                        const std::optional<platform::CWindow::SFramePlace>& place, bool shown);
    // A window manager draws the frame some time after the window was placed, and may
    // draw another than it told or tell none, put it elsewhere or size the window itself:
    // its answer is taken once it has settled (see WindowPlacing.h), so that the window
    // stands where it will stand after each return from full screen.
    void CentreOnceFramed();
    // A manager may draw another frame once the window stands (its settings read after it
    // took the window on, another theme): the window is fitted to that one too.
    void WatchDrawnFrame();
    // Sizes the window again for the frame now known (none without a manager) and
    // centres it.
    void RefitWindow();
    // Notes a window manager that starts or ends; one that starts is asked for the full
    // screen the window has, which it would otherwise frame as it finds it.
    // manager: its check window (0 for one that names none).
    void NoteWindowManager(bool runs, unsigned long manager);
    // Posts the mode a window manager switched the window to by itself.
    void WatchManagerFullscreen();
    // The X errors let pass so far, in the log.
    void LogErrorsLetPass();
    platform::SScreenArea ReadWorkArea();

    std::unique_ptr<platform::CWindow> m_MainWindow;
    // Made to ask for the frame, and not shown yet.
    bool m_MainWindowUnshown = false;
    // Made for its mode, and shown at the loop's next pass.
    bool m_ShowOwed = false;
    bool m_QuitRequested = false;
    bool m_LoopStop = false;
    uint32_t m_NotifyMessage = 0;
    platform::InstanceLock m_InstanceMutex;
    platform::NotifyListener m_NotifyListener;
    platform::SDisplaySize m_DisplayMode;
    gui::CSystemCursor m_CursorDescription;
    bool m_CursorShown = true;
    bool m_Resizable;
    CMessageRecords m_Records;
    uint32_t m_LastMessageTime = 0;

    bool m_VideoStarted = false;
    std::string m_VideoError; // why the video connection failed
    std::unique_ptr<platform::CSystemCursors> m_Cursors;
    platform::EventPump m_Pump;
    std::deque<platform::WindowMessage> m_Posted;
    // The window's place and frame as the manager answers them; the frame kept while full
    // screen, for sizing.
    platform::CWindowPlacing m_Placing;
    // Sized again for the frame the manager draws: centred once the new size is set.
    bool m_RefitForFrame = false;
    // The desktop as last seen, to notice changes.
    platform::SDisplaySize m_SeenDisplay;
    platform::SScreenArea m_SeenWorkArea;
    uint32_t m_LastDesktopCheck = 0;
    // The main window's client area as last seen.
    CRect m_SeenClient;
    // Its origin on the screen as last seen.
    CPoint m_SeenOrigin;
    // The close for a window destroyed from outside was posted.
    bool m_LossTold = false;
    // The keyboard's focus of the main window from one pass to the next.
    platform::SKeyboardFocusWatch m_Focus;
    // A button was pressed in the main window since the focus was last looked at.
    bool m_ClickedSinceLook = false;
    // Whether a window manager ran at the last look, once looked.
    bool m_ManagerKnown = false;
    bool m_ManagerRuns = false;
    unsigned long m_Manager = 0;
    CManagerFullscreenWatch m_ManagerFullscreen;
};

} // namespace kt::core
