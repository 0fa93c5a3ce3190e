/*
 * Paces frames with a thread that sleeps to successive deadlines and sets an event that WaitTick
 * consumes. The atomic period doubles as the stop request: SetRate stores zero, and the pacer
 * leaves its loop.
 */
#include "core/mt/FrameTimer.h"

#include "platform/thread/ThreadPriority.h"

#include <thread>

namespace kt::mt {

CFrameTimer& CFrameTimer::Instance()
{
    static CFrameTimer timer;
    return timer;
}

void CFrameTimer::SetRate(int framesPerSecond)
{
    const uint32_t period = framesPerSecond > 0 ? static_cast<uint32_t>(1000 / framesPerSecond) : 0;
    m_Period.store(period, std::memory_order_relaxed);

    if (period != 0) {
        // The event must exist before the thread starts, because PacerMain uses it unchecked.
        if (!m_Tick)
            m_Tick = std::make_unique<CEvent>();
        if (!m_Pacer.IsValid())
            m_Pacer.Start(&CFrameTimer::PacerMain, this);
        return;
    }
    if (m_Pacer.IsValid()) {
        // Join waits out the pacer's current sleep. It must come before the event is released, and
        // Close then allows a later Start.
        m_Pacer.Join();
        m_Pacer.Close();
    }
    m_Tick.reset();
}

void CFrameTimer::WaitTick()
{
    if (m_Tick)
        m_Tick->Wait();
}

CFrameTimer::TimePoint CFrameTimer::NextDeadline(TimePoint previous, std::chrono::milliseconds period, TimePoint now)
{
    const TimePoint next = previous + period;
    // With period 16 and previous 100, now 120 gives 116, already due; now 140 is past 132, so it
    // gives 156.
    return next + period < now ? now + period : next;
}

void CFrameTimer::PacerMain(void* self)
{
    auto* timer = static_cast<CFrameTimer*>(self);
    // Ticks must come on time even when the frame step keeps every core busy;
    // without the privilege it just runs at normal priority.
    platform::RaiseCurrentThreadPriority();
    TimePoint deadline = std::chrono::steady_clock::now();
    for (;;) {
        const uint32_t period = timer->m_Period.load(std::memory_order_relaxed);
        if (period == 0)
            break;
        deadline = NextDeadline(deadline, std::chrono::milliseconds(period), std::chrono::steady_clock::now());
        std::this_thread::sleep_until(deadline);
        // The rate may have dropped to zero during the sleep.
        if (timer->m_Period.load(std::memory_order_relaxed) == 0)
            break;
        timer->m_Tick->Set();
    }
}

} // namespace kt::mt
