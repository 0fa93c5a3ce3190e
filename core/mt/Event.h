#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kt::mt {

// An auto-reset event: Set leaves one signal, which the next Wait takes. Signals do
// not add up. Starts unsignalled.
class CEvent {
public:
    enum WaitResult : int { WaitFailed = 0, WaitSignalled = 1, WaitTimedOut = -1 };

    CEvent() = default;
    ~CEvent() { Close(); }

    // Waits without a time-out; false when the event is closed.
    bool Wait();
    // WaitSignalled, WaitTimedOut, or WaitFailed when the event is closed.
    int Wait(uint32_t ms);
    // False when the event is closed.
    bool Set();
    // Releases every waiter with a failure.
    void Close();
    bool IsValid() const;

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Signalled = false;
    bool m_Valid = true;
};

} // namespace kt::mt
