// Test runs driven by a recorded input file: a fixed frame clock, playback from the
// first frame, and the last frame kept as a picture.
#include "app/Application.h"

#include "app/FramePicture.h"
#include "app/SystemIntegration.h"
#include "core/diag/Log.h"
#include "core/math/Rect.h"
#include "core/mt/FrameTimer.h"
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "graphics/Renderer.h"
#include "gui/input/InputPlayer.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/AtomicFile.h"
#include "platform/window/Pointer.h"

#include <algorithm>

namespace kt::core {
namespace {

// Drives a replay run through states that only move forward: SetReplayRun arms it, the first
// StepReplayRun loads and starts the player, and FinishReplayRun ends it from the draw step once
// playback has stopped. In between, each frame step moves the fixed clock by one period, and
// KeepReplayFramesAt captures the frames asked for by time while they are drawn. The per-frame
// methods check the state or the clock themselves, so ordinary runs pass through them without
// effect.
enum : int { ReplayNone = 0, ReplayWaiting = 1, ReplayPlaying = 2, ReplayDone = 3 };
// Game time depends only on the number of frame steps: 125 of them make 2000 ms, however long they
// took.
constexpr int64_t kFixedFramePeriodMs = 16;

} // namespace

// Only arms the run: the file is not opened before the first frame step, so a bad path shows up
// there.
void CApplication::SetReplayRun(const std::u16string& replayPath, const std::u16string& framePath)
{
    m_ReplayRunPath = replayPath;
    m_ReplayFramePath = framePath;
    m_ReplayRunState = ReplayWaiting;
    // Nobody answers a box in such a run: the log holds each one, and the run goes on.
    platform::SetUnattended(true);
    // The lambda holds its own reference to the counter, so the time system can go on reading it
    // after the application is gone. A set m_FixedClock is also what lets FrameStep skip the
    // pacer.
    auto clock = std::make_shared<std::atomic<int64_t>>(0);
    m_FixedClock = clock;
    CTimeSystem::Instance().SetClockSource([clock] { return static_cast<double>(clock->load()); });
    CLog::Instance().Print("app", LogInfo, "replay run: fixed frame clock of %d ms",
                           static_cast<int>(kFixedFramePeriodMs));
}

// FrameStep calls this before the player's update, so playback can begin within the same step.
void CApplication::StepReplayRun()
{
    if (m_ReplayRunState != ReplayWaiting)
        return;
    gui::CInputPlayer& player = gui::CInputPlayer::Instance();
    if (!player.Load(m_ReplayRunPath)) {
        CLog::Instance().Print("app", LogError, u"replay run: %ls could not be loaded", m_ReplayRunPath.c_str());
        // Done rather than waiting, or the next step would try the load again; no picture is
        // written, since finishing requires the playing state.
        m_ReplayRunState = ReplayDone;
        Quit();
        return;
    }
    player.Start();
    m_ReplayRunState = ReplayPlaying;
    CLog::Instance().Print("app", LogInfo, u"replay run: playing %ls, %u records", m_ReplayRunPath.c_str(),
                           player.GetRecordCount());
}

// Called just before the time system's update, so the clock source reads 16 at the first update,
// 32 at the second.
void CApplication::AdvanceFixedClock()
{
    if (m_FixedClock)
        m_FixedClock->fetch_add(kFixedFramePeriodMs);
}

void CApplication::AddReplayFrameAt(int32_t time, const std::u16string& framePath)
{
    m_ReplayFramesAt.push_back({time, framePath, false});
}

// Asked before drawing, because the answer decides whether the frame is rasterized and the playing
// mark left out. A request stays due when the frame cannot begin, so a later draw may still keep
// it.
bool CApplication::IsReplayFrameAtDue() const
{
    if (m_ReplayRunState != ReplayPlaying)
        return false;
    const gui::CInputPlayer& player = gui::CInputPlayer::Instance();
    return std::any_of(m_ReplayFramesAt.begin(), m_ReplayFramesAt.end(), [&player](const SReplayFrameAt& frame) {
        return !frame.Kept && player.HasDeliveredUpTo(frame.Time);
    });
}

void CApplication::KeepReplayFramesAt()
{
    const gui::CInputPlayer& player = gui::CInputPlayer::Instance();
    for (SReplayFrameAt& frame : m_ReplayFramesAt)
        if (!frame.Kept && player.HasDeliveredUpTo(frame.Time)) {
            // Marked before the write: a failed one is logged once, not tried again on each later
            // frame, nor reported as missed at the end.
            frame.Kept = true;
            if (WriteReplayFrame(frame.Path))
                CLog::Instance().Print("app", LogInfo, "replay run: frame at %d ms of %d x %d written",
                                       static_cast<int>(frame.Time), m_ReplayFrameSize.X, m_ReplayFrameSize.Y);
        }
}

// Stopping the player by keyboard ends the run as well, since only the player's state is asked.
// While this holds, DrawFrameIf rasterizes the frame even when only kept frames are.
bool CApplication::IsReplayRunEnding() const
{
    return m_ReplayRunState == ReplayPlaying && !gui::CInputPlayer::Instance().IsPlaying();
}

void CApplication::FinishReplayRun()
{
    // A frame left out of the back buffer cannot be kept: the next one, drawn, is.
    if (!IsReplayRunEnding() || !m_FrameRasterized)
        return;
    // Leaving the playing state keeps later draws from finishing the run a second time.
    m_ReplayRunState = ReplayDone;
    CLog::Instance().Print("app", LogInfo, "replay run: finished at game time %d",
                           CTimeSystem::Instance().GetRootTime());
    // Frames due in this draw were kept just before, so what is still unkept here can no longer be
    // met.
    for (const SReplayFrameAt& frame : m_ReplayFramesAt)
        if (!frame.Kept)
            CLog::Instance().Print("app", LogWarning,
                                   "replay run: no frame kept at %d ms: records of that time and later ones came in "
                                   "the same frame",
                                   static_cast<int>(frame.Time));
    if (!m_ReplayFramePath.empty()) {
        if (WriteReplayFrame(m_ReplayFramePath))
            CLog::Instance().Print("app", LogInfo, "replay run: frame of %d x %d written", m_ReplayFrameSize.X,
                                   m_ReplayFrameSize.Y);
        // Where the display has the pointer as the frame is kept, to hold the drawn one against.
        CPoint pointer;
        if (m_SystemIntegration && platform::GetPointerPosition(pointer.X, pointer.Y)) {
            m_SystemIntegration->ScreenToClient(pointer);
            CLog::Instance().Print("app", LogInfo, "replay run: the pointer at %d, %d of the frame", pointer.X,
                                   pointer.Y);
        }
    }
    // Reached with or without a picture, so a failed write does not keep the run going.
    Quit();
}

// Must run after the scene is drawn and before EndFrame, as both callers do, to read back the
// frame just made.
bool CApplication::WriteReplayFrame(const std::u16string& path)
{
    std::unique_ptr<uint32_t[]> pixels;
    int width = 0;
    int height = 0;
    std::string error;
    if (!m_Renderer->CaptureScreen(pixels, width, height, CRect())) {
        CLog::Instance().Print("app", LogError, "replay run: the frame could not be read back");
        return false;
    }
    const std::vector<uint8_t> picture = EncodePpm(pixels.get(), width, height);
    if (!platform::WriteFileAtomically(WideToUtf8(path), picture.data(), picture.size(), error)) {
        CLog::Instance().Print("app", LogError, "replay run: %s", error.c_str());
        return false;
    }
    // Set only on success, for the size in the callers' log lines.
    m_ReplayFrameSize = CPoint(width, height);
    return true;
}

} // namespace kt::core
