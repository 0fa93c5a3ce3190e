#pragma once
#include "core/strings/NameString.h"

#include <cstdint>
#include <set>

namespace kt::core {

class CTimeSystem;
class CTimer;

// A node of the game-time tree. What reaches a group is scaled by its speed (or is 0
// while it is paused) and passed on to its timers and child groups, so pauses cut off
// a whole subtree and speeds multiply down the tree. Created and destroyed only
// through the time system.
class CTimeGroup {
public:
    using Name = CNameString24;

    CTimer* CreateTimer();
    CTimeGroup* CreateChildGroup(const char* name);
    void Destroy();

    CTimeGroup* GetParent() const { return m_Parent; }
    // Moves the group under another parent; null detaches it so it stops advancing.
    // A parent inside the group's own subtree is refused (it would loop).
    void SetParent(CTimeGroup* parent);

    void SetPaused(bool paused);
    bool IsPaused() const { return m_PauseCount != 0; }
    int GetPauseCount() const { return m_PauseCount; }
    void SetSpeed(float speed);
    float GetSpeed() const { return static_cast<float>(m_Speed); }

    // A copy of the whole subtree, unnamed, under the parent (this group's own when
    // null). Null when the parent lies inside this subtree.
    CTimeGroup* Clone(CTimeGroup* parent = nullptr) const;
    // The direct child of that name; an empty name finds nothing.
    CTimeGroup* FindChild(const char* name) const;

    const Name& GetName() const { return m_Name; }
    int GetTotal() const { return m_Total; }
    int GetLastDelta() const { return m_LastDelta; }
    // True when the group is this one or lies below it.
    bool Contains(const CTimeGroup* group) const;

    CTimeGroup(const CTimeGroup&) = delete;
    CTimeGroup& operator=(const CTimeGroup&) = delete;

private:
    friend class CTimeSystem;
    friend class CTimer;

    CTimeGroup(CTimeSystem& system, const char* name) : m_Name(name ? name : ""), m_System(&system) {}
    ~CTimeGroup() = default;
    void Update(int delta);

    Name m_Name;
    std::set<CTimeGroup*> m_Children;
    std::set<CTimer*> m_Timers;
    int32_t m_Total = 0;
    int32_t m_LastDelta = 0;
    uint8_t m_PauseCount = 0;
    uint8_t m_Speed = 1;
    CTimeGroup* m_Parent = nullptr;
    CTimeSystem* m_System;
};

} // namespace kt::core
