#pragma once
#include "core/time/Clock.h"

#include <cstdint>
#include <set>

namespace kt::core {

class CTimeGroup;
class CTimer;

// Game time in whole milliseconds. It reads the clock once per frame (Update) and
// drives the tree of time groups and their timers from the root group "". The clock
// is kept in double precision, so the millisecond steps stay exact however long the
// game runs; the values handed out are the 32-bit ones callers expect.
class CTimeSystem {
public:
    // The process-wide time system on the monotonic clock; never deleted.
    static CTimeSystem& Instance();

    // A time system on its own clock (the monotonic clock when empty).
    explicit CTimeSystem(CClock::Source source = nullptr);
    ~CTimeSystem();

    // Once per frame: advances the current time and the root group by the time since
    // the last update.
    void Update();
    // Pausing the root; releasing the last pause skips the paused interval, so game
    // time resumes from where it stood at the last update.
    void SetPaused(bool paused);
    // Moves to another clock (the monotonic clock when empty); game time goes on from
    // where it stood at the last update.
    void SetClockSource(CClock::Source source);

    int GetTime() const { return m_CurrentTime; }
    int GetFrameDelta() const { return m_FrameDelta; }
    int GetRootTime() const;
    float Now() const { return static_cast<float>(m_Clock.Now()); }

    CTimeGroup* GetRootGroup() const { return m_Root; }

    // In the group, or the root group when null.
    CTimer* CreateTimer(CTimeGroup* group = nullptr);
    // Under the parent, or under the root group when null.
    CTimeGroup* CreateGroup(const char* name, CTimeGroup* parent = nullptr);
    // Both do nothing for an object they do not know. A group takes its timers and
    // child groups with it.
    void DestroyTimer(CTimer* timer);
    void DestroyGroup(CTimeGroup* group);

    bool IsRegistered(const CTimer* timer) const;
    bool IsRegistered(const CTimeGroup* group) const;
    size_t GetTimerCount() const { return m_Timers.size(); }
    size_t GetGroupCount() const { return m_Groups.size(); }

    CTimeSystem(const CTimeSystem&) = delete;
    CTimeSystem& operator=(const CTimeSystem&) = delete;

private:
    std::set<CTimer*> m_Timers;
    std::set<CTimeGroup*> m_Groups;
    CTimeGroup* m_Root = nullptr;
    int32_t m_CurrentTime = 0;
    double m_Offset = 20.0;
    int32_t m_FrameDelta = 0;
    CClock m_Clock;
};

// The current time of the last update, for comparisons with stored time stamps
// (textures mark the frame in which they were last used).
int64_t GetFrameTimeStamp();

} // namespace kt::core
