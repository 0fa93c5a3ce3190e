#include "app/ManagerFullscreenWatch.h"

namespace kt::core {

void CManagerFullscreenWatch::Ask(bool fullscreen)
{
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
