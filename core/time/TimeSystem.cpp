/*
 * Owns the timers and groups through two sets, which also tell whether a pointer is known, and
 * turns clock readings into whole-millisecond steps for the root group. Creating registers an
 * object and then links it into the tree; destroying unlinks it before deleting it. Game time is
 * the clock reading less m_Offset, and that offset is set anew when a pause ends or the clock
 * changes.
 */
#include "core/time/TimeSystem.h"

#include "core/diag/Log.h"
#include "core/time/TimeGroup.h"
#include "core/time/Timer.h"

#include <atomic>
#include <cmath>
#include <vector>

namespace kt::core {
namespace {

// Shared by all time systems of the process, so the one updated last sets it. The value publishes
// no other data, hence the relaxed order.
std::atomic<int64_t> g_FrameTimeStamp{0};

// Game time is an int; the clock difference is truncated toward zero.
int32_t TruncateMs(double ms)
{
    // Going through int64_t lets a value past 32 bits wrap; a direct conversion from double would
    // be undefined there.
    return static_cast<int32_t>(static_cast<int64_t>(std::trunc(ms)));
}

} // namespace

int64_t GetFrameTimeStamp()
{
    return g_FrameTimeStamp.load(std::memory_order_relaxed);
}

CTimeSystem& CTimeSystem::Instance()
{
    static CTimeSystem* instance = new CTimeSystem();
    return *instance;
}

CTimeSystem::CTimeSystem(CClock::Source source)
{
    m_Clock.Init(std::move(source));
    m_Root = CreateGroup("", nullptr);
    m_CurrentTime = TruncateMs(m_Clock.Now());
}

CTimeSystem::~CTimeSystem()
{
    // Nothing is unlinked here: the destructors of timers and groups follow none of their
    // pointers, so the order does not matter.
    for (CTimer* timer : m_Timers)
        delete timer;
    for (CTimeGroup* group : m_Groups)
        delete group;
    m_Clock.Shutdown();
}

int CTimeSystem::GetRootTime() const
{
    return m_Root->GetTotal();
}

void CTimeSystem::Update()
{
    const double now = m_Clock.Now();
    // The difference is taken against the truncated time, so fractions carry over. With offset 20
    // and current time 100, a reading of 136.7 gives 16 and time 116; the next, 153.4, gives 17
    // and time 133.
    const int32_t delta = TruncateMs(now - m_Offset - m_CurrentTime);
    m_CurrentTime = TruncateMs(now - m_Offset);
    g_FrameTimeStamp.store(m_CurrentTime, std::memory_order_relaxed);
    m_Root->Update(delta);
    m_FrameDelta = m_Root->GetLastDelta();
}

void CTimeSystem::SetPaused(bool paused)
{
    const bool wasPaused = m_Root->IsPaused();
    m_Root->SetPaused(paused);
    // Only the release of the last nested pause moves the offset.
    if (wasPaused && !m_Root->IsPaused()) {
        // From now on Now - offset continues from the current time, which stays as it
        // was: the paused interval never reaches the game.
        m_Offset = m_Clock.Now() - m_CurrentTime;
    }
}

void CTimeSystem::SetClockSource(CClock::Source source)
{
    m_Clock.Init(std::move(source));
    // Init restarts the clock near 0, so at a current time of 5000 the offset becomes about -5000
    // and the next delta covers only the time since the switch.
    m_Offset = m_Clock.Now() - m_CurrentTime;
}

CTimer* CTimeSystem::CreateTimer(CTimeGroup* group)
{
    if (!group)
        group = m_Root;
    // The timer starts without a group; SetGroup then sets both its pointer and the group's set.
    CTimer* timer = new CTimer(*this, nullptr);
    m_Timers.insert(timer);
    timer->SetGroup(group);
    return timer;
}

CTimeGroup* CTimeSystem::CreateGroup(const char* name, CTimeGroup* parent)
{
    if (!parent)
        parent = m_Root; // null while the root itself is made
    CTimeGroup* group = new CTimeGroup(*this, name);
    m_Groups.insert(group);
    group->SetParent(parent);
    return group;
}

void CTimeSystem::DestroyTimer(CTimer* timer)
{
    // The search compares addresses, so an unknown pointer is not dereferenced.
    const auto found = m_Timers.find(timer);
    if (found == m_Timers.end())
        return;
    if (timer->m_Group && IsRegistered(timer->m_Group))
        timer->m_Group->m_Timers.erase(timer);
    m_Timers.erase(found);
    delete timer;
}

void CTimeSystem::DestroyGroup(CTimeGroup* group)
{
    const auto found = m_Groups.find(group);
    if (found == m_Groups.end())
        return;
    if (group == m_Root) {
        CLog::Instance().Print("core", LogWarning, "the root time group can't be destroyed");
        return;
    }
    if (group->m_Parent && IsRegistered(group->m_Parent))
        group->m_Parent->m_Children.erase(group);
    group->m_Parent = nullptr;

    // Copies, because each destroyed timer or child erases itself from this group's sets.
    const std::vector<CTimer*> timers(group->m_Timers.begin(), group->m_Timers.end());
    for (CTimer* timer : timers)
        DestroyTimer(timer);
    const std::vector<CTimeGroup*> children(group->m_Children.begin(), group->m_Children.end());
    for (CTimeGroup* child : children)
        DestroyGroup(child);

    // The group stays registered until its members are gone, since their unlinking checks for
    // that. Erasing goes by key after the recursion has changed the set.
    m_Groups.erase(group);
    delete group;
}

bool CTimeSystem::IsRegistered(const CTimer* timer) const
{
    return m_Timers.count(const_cast<CTimer*>(timer)) != 0;
}

bool CTimeSystem::IsRegistered(const CTimeGroup* group) const
{
    return m_Groups.count(const_cast<CTimeGroup*>(group)) != 0;
}

} // namespace kt::core
