#pragma once
#include "core/math/Vector2.h"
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

// Keeps the GUI input events that reach the desktop, each stamped with the root-group
// time since Start, and saves them as a "replay" file for the input player.
// Main thread only.
class CInputRecorder {
public:
    // The program's recorder, on the game's time system; never deleted.
    static CInputRecorder& Instance();
    explicit CInputRecorder(core::CTimeSystem& time);
    CInputRecorder(const CInputRecorder&) = delete;
    CInputRecorder& operator=(const CInputRecorder&) = delete;

    void Start();
    // The records stay for Save.
    void Stop() { m_Recording = false; }
    bool IsRecording() const { return m_Recording; }

    // Each does nothing unless recording. Points are in logical coordinates.
    void RecordMouseDown(const core::CPoint& point, int button, int modifiers);
    void RecordMouseUp(const core::CPoint& point, int button, int modifiers);
    void RecordMouseMove(const core::CPoint& point, int modifiers);
    void RecordDoubleClick(const core::CPoint& point, int modifiers);
    void RecordMouseWheel(const core::CPoint& point, int delta, int modifiers);
    void RecordKeyDown(int key, int modifiers, int keyData);
    void RecordKeyUp(int key, int modifiers, int keyData);
    void RecordChar(char16_t character, int modifiers, int keyData);

    // The whole file or nothing: false when it could not be written.
    bool Save(const std::u16string& path) const;
    // A red square at the top-left while recording.
    void DrawIndicator(graphics::CRenderer& renderer);

    const std::vector<SReplayRecord>& GetRecords() const { return m_Records; }

private:
    int32_t Elapsed() const;
    void AddPointer(int type, const core::CPoint& point, int value, int modifiers);
    void AddKey(int type, int value, int modifiers, int keyData);

    core::CTimeSystem& m_Time;
    bool m_Recording = false;
    int32_t m_StartTime = 0;
    std::vector<SReplayRecord> m_Records;
};

} // namespace kt::gui
