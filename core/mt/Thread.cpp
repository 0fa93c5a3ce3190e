/*
 * Holds a std::thread and turns its creation and join errors into false. The held flag outlasts
 * Join, so Close must come before another Start.
 */
#include "core/mt/Thread.h"

#include <system_error>

namespace kt::mt {

bool CThread::Start(Function function, void* argument)
{
    if (m_Held || !function)
        return false;
    try {
        m_Thread = std::thread(function, argument);
    } catch (const std::system_error&) {
        return false;
    }
    m_Held = true;
    return true;
}

bool CThread::Join()
{
    if (!m_Held)
        return false;
    if (!m_Thread.joinable())
        return true; // already ended and joined
    if (m_Thread.get_id() == std::this_thread::get_id())
        return false;
    try {
        m_Thread.join();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CThread::Close()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    if (m_Held && m_Thread.joinable())
        m_Thread.detach();
    m_Held = false;
}

} // namespace kt::mt
