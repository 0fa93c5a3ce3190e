#pragma once
#include "core/mt/Event.h"
#include "core/mt/Thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace kt::mt {

// The frame pacer: a high-priority thread sets an auto-reset event once per period,
// and the frame step waits on it. Ticks keep to absolute deadlines, so the mean period
// is the period itself, not the period plus each wake-up's lateness. A frame that overran finds one tick waiting and
// runs at once; missed ticks do not pile up. Stopped, it does not pace at all.
// SetRate, WaitTick and Stop belong to one thread (the main thread).
class CFrameTimer {
public:
    static CFrameTimer& Instance();

    CFrameTimer() = default;
    ~CFrameTimer() { Stop(); }

    // Period 1000 / n whole milliseconds (60 gives 16, 30 gives 33). A period of 0
    // (n of 0, or above 1000) stops the pacer. A running pacer takes a new period from
    // its next sleep on.
    void SetRate(int framesPerSecond);
    // Waits for the next tick; returns at once while stopped.
    void WaitTick();
    void Stop() { SetRate(0); }

    uint32_t GetPeriod() const { return m_Period.load(std::memory_order_relaxed); }

    using TimePoint = std::chrono::steady_clock::time_point;
    // The deadline after the previous one: one period on, or one period from now when
    // the pacer fell more than a whole period behind (it was starved or suspended),
    // so that missed ticks are not made up in a burst.
    static TimePoint NextDeadline(TimePoint previous, std::chrono::milliseconds period, TimePoint now);
    bool IsRunning() const { return m_Pacer.IsValid(); }

    CFrameTimer(const CFrameTimer&) = delete;
    CFrameTimer& operator=(const CFrameTimer&) = delete;

private:
    static void PacerMain(void* self);

    std::atomic<uint32_t> m_Period{0};
    std::unique_ptr<CEvent> m_Tick;
    CThread m_Pacer;
};

} // namespace kt::mt
