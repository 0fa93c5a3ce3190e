/*
 * Builds an auto-reset event from a flag, a mutex and a condition variable. Set and Close change
 * the flags under the mutex, and waiters test them there, so a signal set before the wait is not
 * lost.
 */
#include "core/mt/Event.h"

#include <chrono>

namespace kt::mt {

bool CEvent::Wait()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Changed.wait(lock, [this] { return m_Signalled || !m_Valid; });
    if (!m_Valid)
        return false;
    m_Signalled = false;
    return true;
}

int CEvent::Wait(uint32_t ms)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!m_Changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_Signalled || !m_Valid; }))
        return WaitTimedOut;
    // Closing also ends the wait, so validity is tested before the signal is taken.
    if (!m_Valid)
        return WaitFailed;
    m_Signalled = false;
    return WaitSignalled;
}

bool CEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Valid)
            return false;
        m_Signalled = true;
    }
    // One signal can release only one waiter.
    m_Changed.notify_one();
    return true;
}

void CEvent::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Valid = false;
        m_Signalled = false;
    }
    m_Changed.notify_all();
}

bool CEvent::IsValid() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Valid;
}

} // namespace kt::mt
