/*
 * Wraps a recursive mutex, reporting a failed lock as false instead of an exception.
 */
#include "core/mt/CriticalSection.h"

#include <system_error>

namespace kt::mt {

bool CCriticalSection::Lock()
{
    if (!m_Initialised)
        return false;
    try {
        m_Mutex.lock();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CCriticalSection::Unlock()
{
    if (!m_Initialised)
        return false;
    // The calling thread must own the mutex; otherwise std::recursive_mutex behaviour is
    // undefined.
    m_Mutex.unlock();
    return true;
}

bool CCriticalSection::TryLock()
{
    return m_Initialised && m_Mutex.try_lock();
}

} // namespace kt::mt
