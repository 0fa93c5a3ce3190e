/*
 * Runs the form's timers on a clock moved by its caller. Each timer adds itself to the shared list
 * when built, and Advance keeps picking the earliest due one until none is left or Stop is called.
 */
#include "wrapper/src/FormTimers.h"

namespace wrapper {

CFormTimer::CFormTimer(CFormTimers& timers, uint32_t interval, bool enabled) : m_Timers(timers), m_Interval(interval)
{
    m_Timers.m_Timers.push_back(this);
    SetEnabled(enabled);
}

void CFormTimer::SetEnabled(bool enabled)
{
    if (enabled && !m_Enabled)
        m_Start = m_Timers.Now();
    m_Enabled = enabled;
}

void CFormTimer::SetInterval(uint32_t interval)
{
    m_Interval = interval;
    m_Start = m_Timers.Now();
}

void CFormTimers::Advance(uint32_t now)
{
    while (!m_Stopped) {
        CFormTimer* next = nullptr;
        // Signed differences keep the order right when the clock wraps: due at 0xFFFFFFFB with now
        // at 5 gives 10, so it is due.
        for (CFormTimer* timer : m_Timers) {
            // A timer of interval 0 never runs, as with window timers.
            if (timer->m_Enabled && timer->m_Interval > 0 &&
                static_cast<int32_t>(now - timer->DueAt()) >= 0 &&
                (!next || static_cast<int32_t>(timer->DueAt() - next->DueAt()) < 0))
                next = timer;
        }
        if (!next)
            break;
        // The next period counts from the due time, not from now: interval 100 advanced from 0 to
        // 250 runs at 100 and 200.
        m_Now = next->DueAt();
        next->m_Start = m_Now;
        if (next->m_Handler)
            next->m_Handler();
    }
    if (!m_Stopped && static_cast<int32_t>(now - m_Now) > 0)
        m_Now = now;
}

} // namespace wrapper
