#include "app/ManagerFullscreenWatch.h"

namespace kt::core {

void CManagerFullscreenWatch::Ask(bool fullscreen, uint32_t now)
{
    m_Asked = fullscreen;
    m_Shown = false;
    m_AskedAt = now;
}

std::optional<bool> CManagerFullscreenWatch::See(bool covers, std::optional<bool> stated, uint32_t now)
{
    // Only a change of the state asks: a state the manager keeps after a refusal asks
    // nothing again.
    const bool stateTurned = stated && m_Stated && *stated != *m_Stated;
    m_Stated = stated;
    m_Refused = false;
    if (stateTurned && *stated != m_Asked && m_Shown)
        return Take(*stated, false, now);
    if (covers == m_Asked) {
        m_Shown = true;
        return std::nullopt;
    }
    if (!m_Shown && now - m_AskedAt < kAnswerMs)
        return std::nullopt;
    m_Refused = !m_Shown;
    return Take(covers, true, now);
}

std::optional<bool> CManagerFullscreenWatch::Take(bool fullscreen, bool shown, uint32_t now)
{
    m_Asked = fullscreen;
    m_Shown = shown;
    m_AskedAt = now;
    return fullscreen;
}

} // namespace kt::core
