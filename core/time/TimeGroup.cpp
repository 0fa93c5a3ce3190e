/*
 * Keeps both ends of the tree's links in step and passes each frame's time down the tree. Creating
 * and destroying are handed to the time system, which owns the objects. A group receives a delta
 * its parent has already scaled, so a group at speed 2 with a child at speed 3 turns 16 ms into 32
 * and then 96.
 */
#include "core/time/TimeGroup.h"

#include "core/diag/Log.h"
#include "core/time/PauseCounter.h"
#include "core/time/SpeedFactor.h"
#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"

#include <vector>

namespace kt::core {

CTimer* CTimeGroup::CreateTimer()
{
    return m_System->CreateTimer(this);
}

CTimeGroup* CTimeGroup::CreateChildGroup(const char* name)
{
    return m_System->CreateGroup(name, this);
}

void CTimeGroup::Destroy()
{
    m_System->DestroyGroup(this);
}

bool CTimeGroup::Contains(const CTimeGroup* group) const
{
    for (; group; group = group->m_Parent)
        if (group == this)
            return true;
    return false;
}

void CTimeGroup::SetParent(CTimeGroup* parent)
{
    // The group itself counts as part of its subtree. The refusal comes before any link has
    // changed.
    if (parent && Contains(parent)) {
        CLog::Instance().Print("core", LogWarning, "time group \"%s\" can't move into its own subtree", m_Name.GetText());
        return;
    }
    if (m_Parent)
        m_Parent->m_Children.erase(this);
    m_Parent = parent;
    if (m_Parent)
        m_Parent->m_Children.insert(this);
}

void CTimeGroup::SetPaused(bool paused)
{
    UpdatePauseCount(m_PauseCount, paused);
}

void CTimeGroup::SetSpeed(float speed)
{
    // 2.9 is stored as 2, -1 as 0 and 300 as 255, so the cast to eight bits loses nothing.
    m_Speed = static_cast<uint8_t>(TruncateSpeed(speed, kGroupSpeedLowest, kGroupSpeedHighest));
}

CTimeGroup* CTimeGroup::Clone(CTimeGroup* parent) const
{
    CTimeGroup* target = parent ? parent : m_Parent;
    if (target && Contains(target)) {
        CLog::Instance().Print("core", LogWarning, "time group \"%s\" can't be cloned into its own subtree", m_Name.GetText());
        return nullptr;
    }
    // Copies of the member sets: the clone joins the target's set while we walk them.
    const std::vector<CTimer*> timers(m_Timers.begin(), m_Timers.end());
    const std::vector<CTimeGroup*> children(m_Children.begin(), m_Children.end());

    // Nested Clone calls get the new group as their parent, which links the copies below it. Pause
    // counts are copied too: the clone of a group paused twice needs two resumes.
    CTimeGroup* copy = m_System->CreateGroup("", target);
    for (CTimer* timer : timers)
        timer->Clone(copy);
    for (CTimeGroup* child : children)
        child->Clone(copy);
    copy->m_PauseCount = m_PauseCount;
    copy->m_Total = m_Total;
    copy->m_LastDelta = m_LastDelta;
    copy->m_Speed = m_Speed;
    return copy;
}

CTimeGroup* CTimeGroup::FindChild(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    const Name wanted(name);
    // The set is ordered by address, so among children of the same name the one found does not
    // depend on creation order.
    for (CTimeGroup* child : m_Children)
        if (child->m_Name == wanted)
            return child;
    return nullptr;
}

void CTimeGroup::Update(int delta)
{
    // A paused group still walks its subtree with 0, which clears the last deltas below it.
    m_LastDelta = m_PauseCount != 0 ? 0 : ScaleDelta(delta, m_Speed);
    m_Total = AddWrapping(m_Total, m_LastDelta);
    for (CTimer* timer : m_Timers)
        timer->Update(m_LastDelta);
    for (CTimeGroup* child : m_Children)
        child->Update(m_LastDelta);
}

} // namespace kt::core
