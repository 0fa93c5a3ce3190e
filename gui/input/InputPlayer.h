#pragma once
#include "gui/input/ReplayFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kt::core {
class CTimeSystem;
}
namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

class CDesktop;

// Plays a "replay" file back into the desktop: each record goes to the desktop's entry
// point at the first frame after its time (root-group time since Start), and pointer
// moves take the system pointer along. While it plays, the desktop ignores real input.
// Main thread only.
class CInputPlayer {
public:
    // The program's player, on the game's time system; never deleted.
    static CInputPlayer& Instance();
    // A player on its own time system (tests drive the clock).
    explicit CInputPlayer(core::CTimeSystem& time);
    CInputPlayer(const CInputPlayer&) = delete;
    CInputPlayer& operator=(const CInputPlayer&) = delete;

    // False, with the old records kept, when the file cannot be opened. A file that is
    // not a replay of this version is reported in a message box and leaves no records.
    bool Load(const std::u16string& path);
    // From the first record, timed from now.
    void Start();
    // The records stay for the next Start.
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    // Once per frame step, before the desktop update: delivers the records that are due,
    // and stops after the last.
    void Update(CDesktop& desktop);
    // A green triangle at the top-left while playing.
    void DrawIndicator(graphics::CRenderer& renderer);
    void Clear();

    uint32_t GetRecordCount() const { return m_Count; }
    uint32_t GetNextIndex() const { return m_Next; }
    // The recorded time of the record delivered last; 0 before the first.
    int32_t GetDeliveredTime() const { return m_Next > 0 && m_Next <= m_Records.size() ? m_Records[m_Next - 1].Time : 0; }
    // Every record of a time up to this one delivered, and none later: the input a
    // player of only those records has given when it stops.
    bool HasDeliveredUpTo(int32_t time) const;

private:
    void Deliver(CDesktop& desktop, const SReplayRecord& record);

    core::CTimeSystem& m_Time;
    bool m_Playing = false;
    std::vector<SReplayRecord> m_Records;
    uint32_t m_Count = 0;
    uint32_t m_Next = 0;
    float m_StartTime = 0.0f;
};

} // namespace kt::gui
