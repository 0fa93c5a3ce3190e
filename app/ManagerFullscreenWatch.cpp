#include "app/ManagerFullscreenWatch.h"

namespace kt::core {

void CManagerFullscreenWatch::Ask(bool fullscreen)
{
    // Asked again for what it shows (the game following the manager's own switch), the
    // manager has nothing on its way: what it shows next is its own again.
    if (fullscreen == m_Asked && m_Shown)
        return;
    m_Asked = fullscreen;
    m_Shown = false;
}

std::optional<bool> CManagerFullscreenWatch::See(bool fullscreen)
{
    if (fullscreen == m_Asked) {
        m_Shown = true;
        return std::nullopt;
    }
    if (!m_Shown)
        return std::nullopt;
    m_Asked = fullscreen;
    return fullscreen;
}

} // namespace kt::core
