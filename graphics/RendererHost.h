#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

namespace kt::platform {
class CWindow;
}

namespace kt::graphics {

// What the renderer asks of the application and its window shell.
class IRendererHost {
public:
    virtual ~IRendererHost() = default;

    // The main window the device draws into; null before it exists.
    virtual platform::CWindow* GetMainWindow() = 0;
    // The application's screen-mode switch, which ends in CRenderer::SetMode.
    virtual void SetScreenMode(bool fullscreen, bool colour32, int width, int height) = 0;
    // The window size the application keeps for windowed mode.
    virtual void GetStoredWindowSize(int& width, int& height) = 0;
    // The logical screen's place in the window changed (the GUI desktop maps the mouse).
    virtual void OnViewportChanged(const core::CRect& viewport, const core::CVector2& scale) = 0;
};

} // namespace kt::graphics
