#pragma once

namespace kt::core {

class CTimeSystem;
class CTimer;

// The single owner of a time-system timer. Copying clones the timer into the source
// timer's own group; assigning, attaching, resetting and destruction destroy the
// timer held before. A handle whose timer went with its destroyed group must only be
// reset or destroyed.
class CTimerHandle {
public:
    CTimerHandle() = default;
    explicit CTimerHandle(CTimer* timer) { Attach(timer); }
    CTimerHandle(const CTimerHandle& other);
    CTimerHandle& operator=(const CTimerHandle& other);
    ~CTimerHandle() { Reset(); }

    void Attach(CTimer* timer);
    void Reset();

    CTimer* Get() const { return m_Timer; }
    CTimer* operator->() const { return m_Timer; }
    explicit operator bool() const { return m_Timer != nullptr; }

private:
    CTimer* m_Timer = nullptr;
    // Kept beside the timer: destroying through the system only looks the timer up,
    // so a timer already gone with its group is never touched.
    CTimeSystem* m_System = nullptr;
};

} // namespace kt::core
