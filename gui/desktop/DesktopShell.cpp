/*
 * Answers the desktop's questions about the main window by forwarding them to the platform layer,
 * and the one about full screen by asking the GUI's renderer. The shell keeps no state of its own,
 * so one shared object is enough.
 */
#include "gui/desktop/DesktopShell.h"

#include "core/time/TickCount.h"
#include "graphics/Renderer.h"
#include "gui/desktop/ScreenRenderer.h"
#include "platform/shell/KeyState.h"
#include "platform/window/MainWindowPointer.h"

namespace kt::gui {
namespace {

class CPlatformDesktopShell : public IDesktopShell {
public:
    bool IsFullscreen() override
    {
        // The renderer is fetched on each call because it may not be set; without one the answer
        // is windowed.
        const graphics::CRenderer* renderer = GetScreenRenderer();
        return renderer && renderer->IsFullscreen();
    }
    void SetCapture() override { platform::CapturePointer(true); }
    void ReleaseCapture() override { platform::CapturePointer(false); }
    void SetCursorPos(const core::CPoint& clientPoint) override
    {
        platform::WarpPointerInMainWindow(clientPoint.X, clientPoint.Y);
    }
    void ScreenToClient(core::CPoint& point) override { platform::ScreenToMainWindow(point.X, point.Y); }
    bool IsKeyHeld(uint16_t virtualKey) override { return platform::IsModifierKeyHeld(virtualKey); }
    uint32_t GetMessageTime() override { return core::GetTickCount(); }
};

} // namespace

IDesktopShell& GetPlatformDesktopShell()
{
    // Never deleted, so the reference stays valid even while other static objects are being
    // destroyed.
    static CPlatformDesktopShell* shell = new CPlatformDesktopShell();
    return *shell;
}

} // namespace kt::gui
