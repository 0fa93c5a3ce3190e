#pragma once
#include <cstdint>

namespace kt::core {

class CTimeGroup;
class CTimeSystem;

// Accumulates the game time that reaches it through its group, scaled by its own
// speed; pausing nests. Created and destroyed only through the time system.
class CTimer {
public:
    void SetPaused(bool paused);
    bool IsPaused() const { return m_PauseCount != 0; }
    void SetSpeed(float speed);
    float GetSpeed() const { return static_cast<float>(m_Speed); }

    int GetElapsed() const { return m_Elapsed; }
    void SetElapsed(int elapsed) { m_Elapsed = elapsed; }
    int GetLastDelta() const { return m_LastDelta; }

    CTimeGroup* GetGroup() const { return m_Group; }
    void SetGroup(CTimeGroup* group);

    // A new timer in the group (this timer's own when null) with this one's state.
    CTimer* Clone(CTimeGroup* group = nullptr) const;
    void Destroy();

    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

private:
    friend class CTimeSystem;
    friend class CTimeGroup;
    friend class CTimerHandle;

    CTimer(CTimeSystem& system, CTimeGroup* group) : m_Group(group), m_System(&system) {}
    ~CTimer() = default;
    void Update(int delta);

    int32_t m_Elapsed = 0;
    int32_t m_LastDelta = 0;
    uint8_t m_PauseCount = 0;
    int16_t m_Speed = 1;
    CTimeGroup* m_Group;
    CTimeSystem* m_System;
};

} // namespace kt::core
