/*
 * Feeds stored input records to the desktop as time passes. Load checks a file and fills m_Records
 * and m_Count, Start rewinds m_Next and notes the time, and Update moves m_Next forward, passing
 * due records to Deliver, which picks the desktop handler by type. Load does not begin playback,
 * so Start has to be called for it. m_Playing gates both Update and the indicator.
 */
#include "gui/input/InputPlayer.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/fs/PathFunctions.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "graphics/Renderer.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "gui/desktop/DesktopShell.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kt::gui {
namespace {

constexpr uint32_t kIndicatorColour = 0xFF00FF00;

// The file's size from the open stream; false when it cannot be told.
bool StreamSize(std::FILE* file, uint64_t& size)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file);
    // Load reads the header from the current position, so the stream has to be back at the start.
    // ftell reports failure as -1.
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    size = static_cast<uint64_t>(end);
    return true;
}

} // namespace

CInputPlayer& CInputPlayer::Instance()
{
    static CInputPlayer* player = new CInputPlayer(core::CTimeSystem::Instance());
    return *player;
}

CInputPlayer::CInputPlayer(core::CTimeSystem& time) : m_Time(time) {}

bool CInputPlayer::Load(const std::u16string& path)
{
    std::FILE* file = core::OpenFileW(path, u"rb");
    if (!file)
        return false;
    // The old records are dropped only once the new file is open; from here on a failure leaves
    // the player empty.
    Clear();
    uint8_t header[kReplayHeaderSize] = {};
    uint64_t size = 0;
    uint32_t count = 0;
    std::string problem;
    bool loaded = false;
    // A file under 8 bytes passes the short-read test on purpose: CheckReplayHeader then refuses
    // it by its size, with a more exact message.
    if (!StreamSize(file, size)) {
        problem = "its size cannot be read";
    } else if (std::fread(header, 1, sizeof header, file) != sizeof header && size >= sizeof header) {
        problem = "its header cannot be read";
    } else if (CheckReplayHeader(header, size, count, problem)) {
        // The header check has already matched count against the file size, so a damaged count
        // cannot ask for more memory than the file's own length justifies.
        m_Records.resize(count);
        // A replay with no records is valid and needs no read.
        if (count == 0 || std::fread(m_Records.data(), kReplayRecordSize, count, file) == count)
            loaded = true;
        else
            problem = "its records cannot be read";
    }
    std::fclose(file);
    if (!loaded) {
        // The vector was already resized and may be partly filled after a short read. m_Count is
        // still 0 from Clear.
        m_Records.clear();
        core::CLog::Instance().Print("gui", core::LogError, "replay %s refused: %s", core::WideToUtf8(path).c_str(),
                                     problem.c_str());
        core::ShowMessageBox("Ошибка",
                             "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка");
        return false;
    }
    m_Count = count;
    return true;
}

void CInputPlayer::Start()
{
    m_Playing = true;
    m_StartTime = static_cast<float>(m_Time.GetRootTime());
    m_Next = 0;
}

void CInputPlayer::Clear()
{
    // m_Playing is left alone; if it is set, the next Update finds 0 >= 0 and ends playback.
    m_Records.clear();
    m_Records.shrink_to_fit();
    m_Count = 0;
    m_Next = 0;
}

void CInputPlayer::Update(CDesktop& desktop)
{
    if (!m_Playing)
        return;
    // The comparison below is strict: with records at 0, 10 and 20 ms and 20 ms elapsed, the first
    // two go out and the third waits for a later frame.
    const float elapsed = static_cast<float>(m_Time.GetRootTime()) - m_StartTime;
    // A delivered event may stop, clear or reload the player: the bounds are read afresh.
    while (m_Playing && m_Next < m_Count && m_Next < m_Records.size() &&
           static_cast<float>(m_Records[m_Next].Time) < elapsed) {
        // A copy, because a handler that clears or reloads the player would leave a reference
        // dangling.
        const SReplayRecord record = m_Records[m_Next];
        // Advanced before delivery, so that a handler calling Start or Load keeps its reset to 0,
        // and GetDeliveredTime already reports this record.
        ++m_Next;
        Deliver(desktop, record);
    }
    if (m_Next >= m_Count)
        m_Playing = false;
}

bool CInputPlayer::HasDeliveredUpTo(int32_t time) const
{
    const size_t count = std::min<size_t>(m_Count, m_Records.size());
    // Looks only at the records on both sides of m_Next, which relies on times in ascending order.
    // For times 10, 20, 20, 30 and time 20 it holds at m_Next = 3, but not at 2, where another 20
    // is still waiting. Before the first delivery it is false.
    return m_Next > 0 && m_Next <= count && m_Records[m_Next - 1].Time <= time &&
           (m_Next == count || m_Records[m_Next].Time > time);
}

void CInputPlayer::Deliver(CDesktop& desktop, const SReplayRecord& record)
{
    const core::CPoint point(record.GetX(), record.GetY());
    const int modifiers = record.GetModifiers();
    switch (record.GetType()) {
    case SReplayRecord::MouseDown:
        desktop.OnMouseDown(point, record.Value, modifiers, 0);
        break;
    case SReplayRecord::MouseUp:
        desktop.OnMouseUp(point, record.Value, modifiers, 0);
        break;
    case SReplayRecord::MouseMove: {
        // The pointer is where the recording moved it, for whoever reads it between moves
        // (a mini-game shown again, a loaded game), as a real move puts it.
        CCursorManager::Instance().SetMousePosition(point);
        desktop.OnMouseMove(point, modifiers, 0);
        // Records hold logical points while the shell takes client ones, hence the mapping.
        desktop.GetShell().SetCursorPos(desktop.GetMapping().ToClient(point));
        break;
    }
    case SReplayRecord::DoubleClick:
        desktop.OnDoubleClick(point, modifiers);
        break;
    case SReplayRecord::MouseWheel:
        desktop.OnMouseWheel(point, record.GetWheelDelta(), modifiers);
        break;
    case SReplayRecord::KeyDown:
        // The cast gives back the signed key data that the recorder stored as unsigned bits.
        desktop.OnKeyDown(record.Value, modifiers, static_cast<int>(record.Data));
        break;
    case SReplayRecord::KeyUp:
        desktop.OnKeyUp(record.Value, modifiers, static_cast<int>(record.Data));
        break;
    case SReplayRecord::Char:
        desktop.OnChar(static_cast<char16_t>(record.Value), modifiers, static_cast<int>(record.Data));
        break;
    default:
        break; // types 8 to 15 mean nothing
    }
}

void CInputPlayer::DrawIndicator(graphics::CRenderer& renderer)
{
    if (!m_Playing)
        return;
    // Corners 1 and 2 coincide, which folds the quad into a triangle pointing right.
    core::CQuad triangle;
    triangle.Corners[0] = core::CVector2(0.0f, 0.0f);
    triangle.Corners[1] = core::CVector2(40.0f, 25.0f);
    triangle.Corners[2] = core::CVector2(40.0f, 25.0f);
    triangle.Corners[3] = core::CVector2(0.0f, 50.0f);
    renderer.FillQuad(triangle, core::CColor(kIndicatorColour));
}

} // namespace kt::gui
