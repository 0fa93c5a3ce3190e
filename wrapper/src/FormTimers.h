#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace wrapper {

class CFormTimers;

// A window-message timer of the main form: while enabled it runs its handler each time
// its interval has passed. Enabling a running timer changes nothing; a new interval
// starts the count again. Handlers run one at a time, never inside one another.
class CFormTimer {
public:
    CFormTimer(CFormTimers& timers, uint32_t interval, bool enabled);
    CFormTimer(const CFormTimer&) = delete;
    CFormTimer& operator=(const CFormTimer&) = delete;

    void OnTimer(std::function<void()> handler) { m_Handler = std::move(handler); }
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_Enabled; }
    void SetInterval(uint32_t interval);
    uint32_t Interval() const { return m_Interval; }
    // When it runs next (ms of the timers' clock).
    uint32_t DueAt() const { return m_Start + m_Interval; }

private:
    friend class CFormTimers;
    CFormTimers& m_Timers;
    std::function<void()> m_Handler;
    uint32_t m_Interval;
    uint32_t m_Start = 0;
    bool m_Enabled = false;
};

// The form's timers on one driven clock: the program advances it from the steady clock,
// tests by hand.
class CFormTimers {
public:
    uint32_t Now() const { return m_Now; }
    // Runs every handler due up to this time, in the order they fall due, with the clock
    // set to each one's due time while it runs.
    void Advance(uint32_t now);
    // When set, no handler runs any more (the process has been told to end).
    void Stop() { m_Stopped = true; }

private:
    friend class CFormTimer;
    std::vector<CFormTimer*> m_Timers;
    uint32_t m_Now = 0;
    bool m_Stopped = false;
};

} // namespace wrapper
