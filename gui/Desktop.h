#pragma once
#include "gui/BaseWindow.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

// Stand-in for the GUI desktop until input routing and the widget tree exist: it keeps
// the root window and the pending one, and switches them at the next update.
class CDesktop {
public:
    void Update();
    void Render(graphics::CRenderer& renderer);
    // Releases the current root, then the pending one.
    void Shutdown();
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void ReleaseMouseCapture();
    // Becomes the root at the next Update; a second call before it replaces the first.
    void SetRootWindow(const CBaseWindowPtr& window) { m_PendingRoot = window; }
    const CBaseWindowPtr& GetRootWindow() const { return m_Root; }

private:
    CBaseWindowPtr m_Root;
    CBaseWindowPtr m_PendingRoot;
};

} // namespace kt::gui
