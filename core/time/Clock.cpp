/*
 * Measures elapsed milliseconds by subtracting the reading taken at Init from the source's current
 * one, and gives 0 while no source is set.
 */
#include "core/time/Clock.h"

#include "core/diag/Log.h"
#include "core/time/TickCount.h"

namespace kt::core {

void CClock::Init(Source source)
{
    m_Source = source ? std::move(source) : Source(&GetMonotonicMilliseconds);
    m_Start = m_Source();
    CLog::Instance().Print("core", LogInfo, "Time system choose multimedia timer");
}

double CClock::Now() const
{
    return m_Source ? m_Source() - m_Start : 0.0;
}

void CClock::Shutdown()
{
    m_Source = nullptr;
}

} // namespace kt::core
