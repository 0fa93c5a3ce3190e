#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "platform/shell/WindowMessages.h"

#include <cstdint>

namespace kt::platform {
class CWindow;
}
namespace kt::gui {
struct CSystemCursor;
}

namespace kt::core {

// The application's window shell: the main window, the main loop that hands its messages
// to the application, the single-instance check, coordinates and the system cursor.
// Coordinates: "screen" is the desktop, "client" the main window's drawing area.
class CSystemIntegration {
public:
    virtual ~CSystemIntegration() = default;

    virtual bool Init() = 0;
    // The main loop, until a quit or stop request.
    virtual void Run() = 0;
    // The loop ends after the current pass; no further message is taken.
    virtual void RequestQuit() = 0;
    virtual void Shutdown() = 0;
    // False when another instance of the product runs (it is asked to come to the front).
    virtual bool CheckSingleInstance() = 0;
    // The loop ends at its next test; the request is cleared when the loop returns.
    virtual void StopLoop() = 0;
    // Creates the main window on the first call, restyles it afterwards.
    virtual bool SetDisplayMode(bool fullscreen, bool colour32, int width, int height) = 0;
    virtual bool GetDisplaySize(int& width, int& height) = 0;
    // The message being handled (the innermost one while handlers nest).
    virtual platform::WindowMessage& GetCurrentMessage() = 0;
    // The window system's own processing of the current message; its result goes into it.
    virtual void DefaultHandling() = 0;
    // (0, 0, client width, client height).
    virtual void GetClientRect(CRect& rect) = 0;
    // The width and height of a client area become the outer size of the windowed frame.
    virtual void AdjustWindowSize(CRect& rect) = 0;
    // (0, 0, work-area width, work-area height).
    virtual void GetWorkArea(CRect& rect) = 0;
    virtual void ScreenToClient(CPoint& point) = 0;
    virtual void ClientToScreen(CPoint& point) = 0;
    // Hooks for other shells; this program's shell has nothing to say or ask.
    virtual void OnNotification(int id, bool value) {}
    virtual bool OnQuery(int id) { return true; }
    virtual void SetCursorPosition(const CPoint& screenPoint) = 0;
    virtual void GetCursorPosition(CPoint& screenPoint) = 0;
    virtual void SetCursorDescription(const gui::CSystemCursor& description, bool apply) = 0;
    virtual void GetCursorDescription(gui::CSystemCursor& description) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() = 0;

    // What the application would otherwise ask the window system for directly.
    // The main window; null before the first SetDisplayMode and after Shutdown.
    virtual platform::CWindow* GetMainWindow() = 0;
    // Queues a message for the main window; the loop hands it out like the others.
    virtual void PostWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Keeps the pointer inside a screen rectangle; null releases it.
    virtual void ClipCursor(const CRect* screenRect) = 0;
    // Whether the key (a virtual key: VK_CONTROL, VK_MENU, VK_SHIFT) is held now.
    virtual bool IsKeyHeld(uint16_t virtualKey) = 0;

    // One frame step and one draw step of the application.
    static void StepFrame();
    static void DrawFrame();
    // The draw step for a window shown again, whether the application is active or not.
    static void DrawExposedFrame();
};

} // namespace kt::core
