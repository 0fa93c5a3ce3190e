/*
 * Copying clones the source's timer and hands the clone to Attach, which destroys the held timer
 * through Reset before taking the new one.
 */
#include "core/time/TimerHandle.h"

#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"

namespace kt::core {

CTimerHandle::CTimerHandle(const CTimerHandle& other)
{
    if (other.m_Timer)
        Attach(other.m_Timer->Clone());
}

CTimerHandle& CTimerHandle::operator=(const CTimerHandle& other)
{
    if (this != &other)
        Attach(other.m_Timer ? other.m_Timer->Clone() : nullptr);
    return *this;
}

void CTimerHandle::Attach(CTimer* timer)
{
    // Attaching the timer already held must do nothing: Reset would destroy it and leave the
    // handle pointing at it.
    if (timer == m_Timer)
        return;
    Reset();
    m_Timer = timer;
    m_System = timer ? timer->m_System : nullptr;
}

void CTimerHandle::Reset()
{
    if (m_Timer && m_System)
        m_System->DestroyTimer(m_Timer);
    m_Timer = nullptr;
    m_System = nullptr;
}

} // namespace kt::core
