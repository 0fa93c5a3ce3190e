/*
 * Holds the desktop's root window and swaps in a pending one only during an update.
 */
#include "gui/Desktop.h"

namespace kt::gui {

void CDesktop::Update()
{
    if (m_PendingRoot) {
        m_Root = m_PendingRoot;
        // Cleared so that later updates don't set the same root again.
        m_PendingRoot.reset();
    }
}

void CDesktop::Render(graphics::CRenderer& renderer) {}

void CDesktop::Shutdown()
{
    m_Root.reset();
    m_PendingRoot.reset();
}

void CDesktop::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {}

void CDesktop::ReleaseMouseCapture() {}

} // namespace kt::gui
