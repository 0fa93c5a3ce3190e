#include "core/time/Clock.h"

#include "core/diag/Log.h"

#include <chrono>

namespace kt::core {
namespace {

double MonotonicMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

} // namespace

void CClock::Init(Source source)
{
    m_Source = source ? std::move(source) : Source(&MonotonicMilliseconds);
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
