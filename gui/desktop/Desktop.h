#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "gui/desktop/BaseWindow.h"
#include "gui/desktop/ClientMapping.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

class IDesktopShell;

// The root of the GUI. It holds the root window (switched only between frames), turns
// the main window's messages into widget calls in logical coordinates through the
// letter-box the renderer reports, keeps the mouse captured while a button is down,
// and lets the input player feed recorded events through the same entry points.
// Main thread only.
class CDesktop {
public:
    CDesktop();
    ~CDesktop();
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;

    // Becomes the root at the next Update; a second call before it replaces the first.
    void SetRootWindow(const CBaseWindowPtr& window) { m_PendingRoot = window; }
    const CBaseWindowPtr& GetRootWindow() const { return m_Root; }
    // The game area inside the client area, and client pixels per logical pixel. A new
    // one under a pointer that stays moves the pointer's logical place with it at once.
    void SetViewport(const core::CRectF& viewport, const core::CVector2& scale);
    const core::CRectF& GetViewport() const { return m_Mapping.GameArea; }
    const core::CVector2& GetScale() const { return m_Mapping.Scale; }
    const SClientMapping& GetMapping() const { return m_Mapping; }

    // Once per frame: switches to the pending root, drops a closed one, updates the tree.
    void Update();
    void Render(graphics::CRenderer& renderer);
    // Releases the current root, then the pending one.
    void Shutdown();

    // A message of the main window (the application passes them while it is active).
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Client point to root-window point, and back.
    core::CPoint ScreenToGame(const core::CPoint& clientPoint) const;
    core::CPoint GameToScreen(const core::CPoint& rootPoint) const;

    // Events in root-window coordinates. Keys go to the root once; pointer events twice,
    // hit-tested then to subscribers, unless input is blocked.
    void OnChar(char16_t character, int modifiers, int keyData);
    void OnKeyDown(int key, int modifiers, int keyData);
    void OnKeyUp(int key, int modifiers, int keyData);
    void OnMouseMove(const core::CPoint& point, int modifiers, uint32_t time);
    void OnMouseDown(const core::CPoint& point, int button, int modifiers, uint32_t time);
    void OnMouseUp(const core::CPoint& point, int button, int modifiers, uint32_t time);
    void OnDoubleClick(const core::CPoint& point, int modifiers);
    void OnMouseWheel(const core::CPoint& point, int delta, int modifiers);

    // Counts held buttons: captured from the first press, released with the last button.
    void CaptureMouse(bool pressed);
    void ReleaseMouseCapture();
    int GetCaptureCount() const { return m_CaptureCount; }
    // Shift 1, Control 2, Alt 4, as held now.
    int GetModifierKeys() const;
    // Shift and Control from a mouse message's key state, Alt as held now.
    int GetMouseModifiers(uintptr_t wParam) const;

    // Null goes back to the window system's own.
    void SetShell(IDesktopShell* shell);
    IDesktopShell& GetShell() const { return *m_Shell; }

private:
    // A root that takes input; null without one.
    CBaseWindowPtr InputRoot() const;
    bool IsPointerInputBlocked() const;
    // Calls the root's handler in both passes.
    template <typename TCall>
    void DeliverPointer(TCall call);
    void OnPointerMove(const core::CPoint& clientPoint, uintptr_t wParam);
    // Whole notches of a wheel turn in 1/120 steps; the rest waits for the next turn.
    int TakeWheelNotches(int delta);

    CBaseWindowPtr m_PendingRoot;
    CBaseWindowPtr m_Root;
    SClientMapping m_Mapping;
    // Where the last pointer move put the pointer in the client area.
    core::CPoint m_PointerClient;
    bool m_HasPointer = false;
    int32_t m_CaptureCount = 0;
    int m_WheelRemainder = 0;
    IDesktopShell* m_Shell;
};

} // namespace kt::gui
