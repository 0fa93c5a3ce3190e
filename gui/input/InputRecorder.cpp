/*
 * Collects input events in memory and writes them out on request. The Record methods sort events
 * into two shapes, pointer and key; AddPointer and AddKey drop them unless m_Recording is set,
 * stamp them with Elapsed and append them to m_Records. Save serializes that list and leaves it in
 * place, so it can be called again.
 */
#include "gui/input/InputRecorder.h"

#include "core/diag/Log.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "graphics/Renderer.h"
#include "platform/fs/AtomicFile.h"

namespace kt::gui {
namespace {

constexpr uint32_t kIndicatorColour = 0xFFFF0000;

} // namespace

CInputRecorder& CInputRecorder::Instance()
{
    // Held by pointer, so no destructor runs for it at program exit.
    static CInputRecorder* recorder = new CInputRecorder(core::CTimeSystem::Instance());
    return *recorder;
}

CInputRecorder::CInputRecorder(core::CTimeSystem& time) : m_Time(time) {}

void CInputRecorder::Start()
{
    m_Recording = true;
    // The zero point that Elapsed measures from.
    m_StartTime = m_Time.GetRootTime();
}

int32_t CInputRecorder::Elapsed() const
{
    // Subtracting as unsigned stays defined and correct when the clock wraps: from 2147483000 to
    // -2147483296 gives 1000 ms.
    return static_cast<int32_t>(static_cast<uint32_t>(m_Time.GetRootTime()) - static_cast<uint32_t>(m_StartTime));
}

void CInputRecorder::AddPointer(int type, const core::CPoint& point, int value, int modifiers)
{
    if (m_Recording)
        m_Records.push_back(SReplayRecord::Pointer(Elapsed(), type, point.X, point.Y, value, modifiers));
}

void CInputRecorder::AddKey(int type, int value, int modifiers, int keyData)
{
    // The key data keeps its 32 bits through the cast, and the player casts them back.
    if (m_Recording)
        m_Records.push_back(SReplayRecord::Key(Elapsed(), type, value, modifiers, static_cast<uint32_t>(keyData)));
}

void CInputRecorder::RecordMouseDown(const core::CPoint& point, int button, int modifiers)
{
    AddPointer(SReplayRecord::MouseDown, point, button, modifiers);
}

void CInputRecorder::RecordMouseUp(const core::CPoint& point, int button, int modifiers)
{
    AddPointer(SReplayRecord::MouseUp, point, button, modifiers);
}

void CInputRecorder::RecordMouseMove(const core::CPoint& point, int modifiers)
{
    // A move carries no button, so Value is stored as 0.
    AddPointer(SReplayRecord::MouseMove, point, 0, modifiers);
}

void CInputRecorder::RecordDoubleClick(const core::CPoint& point, int modifiers)
{
    // No button is kept here either; the desktop's double-click handler is not given one on
    // playback.
    AddPointer(SReplayRecord::DoubleClick, point, 0, modifiers);
}

void CInputRecorder::RecordMouseWheel(const core::CPoint& point, int delta, int modifiers)
{
    // The signed delta goes into an unsigned 16-bit field: -1 is stored as 65535, and
    // GetWheelDelta turns it back into -1.
    AddPointer(SReplayRecord::MouseWheel, point, delta, modifiers);
}

void CInputRecorder::RecordKeyDown(int key, int modifiers, int keyData)
{
    AddKey(SReplayRecord::KeyDown, key, modifiers, keyData);
}

void CInputRecorder::RecordKeyUp(int key, int modifiers, int keyData)
{
    AddKey(SReplayRecord::KeyUp, key, modifiers, keyData);
}

void CInputRecorder::RecordChar(char16_t character, int modifiers, int keyData)
{
    AddKey(SReplayRecord::Char, character, modifiers, keyData);
}

bool CInputRecorder::Save(const std::u16string& path) const
{
    const std::vector<uint8_t> bytes = SerializeReplay(m_Records);
    std::string error;
    // The path is converted because the writer takes UTF-8. A failure is logged with its cause,
    // and the caller sees just false.
    if (!platform::WriteFileAtomically(core::WideToUtf8(path), bytes.data(), bytes.size(), error)) {
        core::CLog::Instance().Print("gui", core::LogError, "replay not saved: %s", error.c_str());
        return false;
    }
    return true;
}

void CInputRecorder::DrawIndicator(graphics::CRenderer& renderer)
{
    if (m_Recording)
        renderer.FillQuad(core::CQuad(0.0f, 0.0f, 50.0f, 50.0f), core::CColor(kIndicatorColour));
}

} // namespace kt::gui
