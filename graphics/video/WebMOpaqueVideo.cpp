/*
 * Plays one WebM stream into a single RGBA buffer and uploads that to the texture. Advance does
 * nothing while the position stays in the current frame; otherwise it takes the picture prepared
 * ahead, decodes the next block or seeks, then uploads. With a pool it finally queues a task for
 * the following picture. Task and player share the stream and the buffer without a lock, so the
 * task must be collected before the player touches either.
 */
#include "graphics/video/WebMPool.h"
#include "graphics/video/WebMVideo.h"
#include "graphics/video/YuvConversion.h"

#include <cstring>

namespace kt::graphics {
namespace {

bool InFrame(int64_t position, int64_t time, int64_t duration)
{
    return time <= position && position < time + duration;
}

} // namespace

bool CDecodeTask::Run(mt::CThreadPool::WorkerContext* context)
{
    Decoded = m_State.Stream.DecodeAhead();
    Converted = false;
    // A stop is looked at only between decoding and converting. Decoding has already changed the
    // decoder's state, so Decoded must report it even when the picture is not converted.
    if (!mt::CThreadPool::IsStopRequested(context)) {
        const vpx_image_t* image = m_State.Stream.GetImage();
        // The buffer was allocated for the stream's size, so the image is checked against that
        // size before it is written there.
        if (VpxImageFits(image, int(m_State.Stream.GetWidth()), int(m_State.Stream.GetHeight()))) {
            ConvertYuvToOpaqueRgba(m_State.Frame.get(), image);
            Converted = true;
        }
    }
    return false;
}

CWebMOpaqueVideo::~CWebMOpaqueVideo() { Close(); }

bool CWebMOpaqueVideo::Open(const char* fileName)
{
    if (m_State->Open)
        Close();
    CWebMPlaybackState& s = *m_State;
    if (!s.Stream.Open(fileName))
        return false;
    s.Frame = videopool::AllocateFrame(s.Stream.GetWidth(), s.Stream.GetHeight());
    if (!s.Frame) {
        // Open is still false here, so Close would return early and leave the stream open.
        s.Stream.Close();
        return false;
    }
    // Fills the buffer with opaque white, so the upload below has defined pixels even if the first
    // block gives no picture.
    std::memset(s.Frame.get(), 0xFF, size_t(s.Stream.GetWidth()) * size_t(s.Stream.GetHeight()) * 4);
    s.Open = s.Stream.IsInitialised();
    s.Duration = s.Stream.GetDuration();
    s.Position = 0;
    s.Ended = false;
    // These empty intervals contain no position, so the first Advance goes through Stream.Seek,
    // which decodes nothing while the position is still in block 0.
    s.NextTime = s.CurrentTime = -1;
    s.NextDuration = s.CurrentDuration = 0;
    CreateTexture(int(s.Stream.GetWidth()), int(s.Stream.GetHeight()));
    s.Stream.DecodeNext();
    ConvertCurrent();
    UploadFrame(s.Frame.get());
    return true;
}

void CWebMOpaqueVideo::Close()
{
    CWebMPlaybackState& s = *m_State;
    if (!s.Open)
        return;
    // The task may be writing to the buffer and using the decoder, so it has to end before either
    // is released.
    CollectTask(true);
    s.Stream.Close();
    s.Frame.reset();
    s.Open = false;
    ReleaseTexture();
}

void CWebMOpaqueVideo::ConvertCurrent()
{
    CWebMPlaybackState& s = *m_State;
    const vpx_image_t* image = s.Stream.GetImage();
    if (VpxImageFits(image, int(s.Stream.GetWidth()), int(s.Stream.GetHeight())))
        ConvertYuvToOpaqueRgba(s.Frame.get(), image);
}

void CWebMOpaqueVideo::CollectTask(bool cancel)
{
    CWebMPlaybackState& s = *m_State;
    if (!s.Task)
        return;
    videopool::Finish(s.TaskId, cancel);
    // The task left the cursor behind the decoder; skipping the blocks it decoded brings them
    // level. Clearing the count keeps a second call from skipping them again.
    s.Stream.Skip(s.Task->Decoded);
    s.Task->Decoded = 0;
}

void CWebMOpaqueVideo::QueueTask()
{
    CWebMPlaybackState& s = *m_State;
    CollectTask(true);
    s.Task->Decoded = 0;
    s.Task->Converted = false;
    s.TaskId = videopool::Queue(*s.Task);
}

void CWebMOpaqueVideo::Advance()
{
    CWebMPlaybackState& s = *m_State;
    if (!s.Open || s.Ended)
        return;
    if (InFrame(s.Position, s.CurrentTime, s.CurrentDuration))
        return;
    // Noted before WrapAtEnd, which may change the position.
    const bool pastEnd = int64_t(s.Position) >= s.Duration;
    if (!WrapAtEnd())
        return;
    if (pastEnd) {
        CollectTask(true);
        s.Stream.Seek(s.Position);
    }
    bool convert = true;
    // If the next frame covers 40 to 80 ms, position 50 uses it, while position 90 drops the task
    // and seeks.
    if (!InFrame(s.Position, s.NextTime, s.NextDuration)) {
        CollectTask(true);
        s.Stream.Seek(s.Position);
    } else if (s.Pool) {
        videopool::Finish(s.TaskId, false);
        // A task stopped before converting leaves the picture to do here; a task the
        // full queue refused decoded nothing, and the picture stays.
        convert = s.Task->Decoded > 0 && !s.Task->Converted;
        CollectTask(false);
    } else {
        s.Stream.DecodeNext();
    }
    if (convert)
        ConvertCurrent();
    UploadFrame(s.Frame.get());
    s.Stream.GetCurrent(s.CurrentTime, s.CurrentDuration);
    if (!s.Pool) {
        s.Stream.PeekNext(s.NextTime, s.NextDuration);
    } else {
        // The task decodes through empty blocks to one that lasts, so the expected interval must
        // be that block's. Without a pool, DecodeNext moves exactly one block.
        s.Stream.PeekNextNonEmpty(s.NextTime, s.NextDuration);
        QueueTask();
    }
}

void CWebMOpaqueVideo::Seek(uint32_t positionMs)
{
    CWebMPlaybackState& s = *m_State;
    if (!IsSeekTarget(positionMs, false))
        return;
    s.Position = positionMs;
    // Emptying both intervals stops Advance from keeping the current picture or taking the one
    // prepared for the old position.
    s.NextTime = s.CurrentTime = -1;
    s.NextDuration = s.CurrentDuration = 0;
    s.Ended = false;
    Advance();
}

} // namespace kt::graphics
