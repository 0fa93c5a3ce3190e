/*
 * Accumulates the deltas a group hands to its timers. A pause of the group arrives as a delta of
 * 0, while the timer's own pause and speed are applied here on top.
 */
#include "core/time/Timer.h"

#include "core/time/PauseCounter.h"
#include "core/time/SpeedFactor.h"
#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"

namespace kt::core {

void CTimer::SetPaused(bool paused)
{
    UpdatePauseCount(m_PauseCount, paused);
}

void CTimer::SetSpeed(float speed)
{
    m_Speed = static_cast<int16_t>(TruncateSpeed(speed, kTimerSpeedLowest, kTimerSpeedHighest));
}

void CTimer::SetGroup(CTimeGroup* group)
{
    if (m_Group)
        m_Group->m_Timers.erase(this);
    // With a null group the timer keeps its elapsed time but gets no further updates.
    m_Group = group;
    if (m_Group)
        m_Group->m_Timers.insert(this);
}

CTimer* CTimer::Clone(CTimeGroup* group) const
{
    CTimer* copy = m_System->CreateTimer(group ? group : m_Group);
    copy->m_Elapsed = m_Elapsed;
    copy->m_LastDelta = m_LastDelta;
    copy->m_PauseCount = m_PauseCount;
    copy->m_Speed = m_Speed;
    return copy;
}

void CTimer::Destroy()
{
    // Deletes this timer, so the caller's pointer is dead afterwards.
    m_System->DestroyTimer(this);
}

void CTimer::Update(int delta)
{
    // At speed -1 a delta of 16 takes 16 off the elapsed time, which may go below zero.
    m_LastDelta = m_PauseCount != 0 ? 0 : ScaleDelta(delta, m_Speed);
    m_Elapsed = AddWrapping(m_Elapsed, m_LastDelta);
}

} // namespace kt::core
