#include "app/ManagerFullscreenWatch.h"

namespace kt::core {

void CManagerFullscreenWatch::Ask(bool fullscreen)
{
    // Asked again for what the screen shows (the game following the manager, a window
    // refitted), nothing is on its way: what it shows next is the manager's own again.
    // Following the manager's own switch asks nothing of it either: the manager may turn
    // back before the screen showed the first.
    if (fullscreen == m_Asked && (m_Shown || m_ManagersOwn))
        return;
    Take(fullscreen, false);
}

std::optional<bool> CManagerFullscreenWatch::See(bool covers, std::optional<bool> stated, uint32_t now)
{
    // Only a change of the state asks: a state the manager keeps after a refusal asks
    // nothing again.
    const bool stateTurned = stated && m_Stated && *stated != *m_Stated;
    m_Stated = stated;
    m_Refused = false;
    if (stateTurned && *stated != m_Asked && (m_Shown || m_ManagersOwn))
        return Take(*stated, false, true);
    if (covers == m_Asked) {
        m_Shown = true;
        return std::nullopt;
    }
    if (!m_FirstLook)
        m_FirstLook = now;
    if (!m_Shown && now - *m_FirstLook < kAnswerMs)
        return std::nullopt;
    m_Refused = !m_Shown;
    return Take(covers, true);
}

std::optional<bool> CManagerFullscreenWatch::Take(bool fullscreen, bool shown, bool managersOwn)
{
    m_Asked = fullscreen;
    m_Shown = shown;
    m_ManagersOwn = managersOwn;
    m_FirstLook.reset();
    return fullscreen;
}

} // namespace kt::core
