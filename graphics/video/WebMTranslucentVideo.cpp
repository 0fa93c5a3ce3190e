#include "graphics/video/WebMPool.h"
#include "graphics/video/WebMVideo.h"
#include "graphics/video/YuvConversion.h"

namespace kt::graphics {
namespace {

bool InFrame(int64_t position, int64_t time, int64_t duration)
{
    return time <= position && position < time + duration;
}

bool ConvertPair(uint8_t* frame, const CWebMStream& colour, const CWebMStream& alpha)
{
    const int width = int(colour.GetWidth());
    const int height = int(colour.GetHeight());
    if (!frame || !VpxImageFits(colour.GetImage(), width, height) || !VpxImageFits(alpha.GetImage(), width, height))
        return false;
    ConvertYuvToRgbaWithAlpha(frame, colour.GetImage(), alpha.GetImage());
    return true;
}

} // namespace

bool CDecodeTaskTranslucent::Run(mt::CThreadPool::WorkerContext* context)
{
    ColourDecoded = 0;
    AlphaDecoded = 0;
    Converted = false;
    if (Mode == Both || Mode == ColourOnly)
        ColourDecoded = m_State.Colour.DecodeAhead();
    if (mt::CThreadPool::IsStopRequested(context))
        return false;
    if (Mode == Both || Mode == AlphaOnly)
        AlphaDecoded = m_State.Alpha.DecodeAhead();
    if (mt::CThreadPool::IsStopRequested(context))
        return false;
    Converted = ConvertPair(m_State.Frame.get(), m_State.Colour, m_State.Alpha);
    return false;
}

CWebMTranslucentVideo::~CWebMTranslucentVideo() { Close(); }

bool CWebMTranslucentVideo::Open(const char* colourFileName, const char* alphaFileName)
{
    if (m_State->Open)
        Close();
    CWebMTranslucentPlaybackState& s = *m_State;
    if (!s.Colour.Open(colourFileName) || !s.Alpha.Open(alphaFileName) ||
        !HaveSameSize(int(s.Colour.GetWidth()), int(s.Colour.GetHeight()), int(s.Alpha.GetWidth()),
                      int(s.Alpha.GetHeight()), colourFileName, alphaFileName)) {
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    s.Frame = videopool::AllocateFrame(s.Colour.GetWidth(), s.Colour.GetHeight());
    if (!s.Frame) {
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    s.Open = s.Colour.IsInitialised() && s.Alpha.IsInitialised();
    s.Duration = s.Colour.GetDuration();
    s.Position = 0;
    s.Ended = false;
    s.NextColourTime = s.NextAlphaTime = s.CurrentColourTime = s.CurrentAlphaTime = -1;
    s.NextColourDuration = s.NextAlphaDuration = s.CurrentColourDuration = s.CurrentAlphaDuration = 0;
    CreateTexture(int(s.Colour.GetWidth()), int(s.Colour.GetHeight()));
    if (s.Open) {
        s.Colour.DecodeNext();
        s.Alpha.DecodeNext();
        ConvertCurrent();
        UploadFrame(s.Frame.get());
        s.Colour.GetCurrent(s.CurrentColourTime, s.CurrentColourDuration);
        s.Alpha.GetCurrent(s.CurrentAlphaTime, s.CurrentAlphaDuration);
        PeekAndQueue();
    }
    return true;
}

void CWebMTranslucentVideo::Close()
{
    CWebMTranslucentPlaybackState& s = *m_State;
    if (!s.Open)
        return;
    CollectTask(true);
    s.Colour.Close();
    s.Alpha.Close();
    s.Frame.reset();
    s.Open = false;
    ReleaseTexture();
}

void CWebMTranslucentVideo::ConvertCurrent()
{
    CWebMTranslucentPlaybackState& s = *m_State;
    ConvertPair(s.Frame.get(), s.Colour, s.Alpha);
}

bool CWebMTranslucentVideo::CollectTask(bool cancel)
{
    CWebMTranslucentPlaybackState& s = *m_State;
    if (!s.Task)
        return false;
    const bool queued = s.TaskId != -1;
    videopool::Finish(s.TaskId, cancel);
    s.Colour.Skip(s.Task->ColourDecoded);
    s.Alpha.Skip(s.Task->AlphaDecoded);
    s.Task->ColourDecoded = 0;
    s.Task->AlphaDecoded = 0;
    return queued;
}

void CWebMTranslucentVideo::PeekAndQueue()
{
    CWebMTranslucentPlaybackState& s = *m_State;
    if (!s.Pool) {
        s.Colour.PeekNext(s.NextColourTime, s.NextColourDuration);
        s.Alpha.PeekNext(s.NextAlphaTime, s.NextAlphaDuration);
        return;
    }
    s.Colour.PeekNextNonEmpty(s.NextColourTime, s.NextColourDuration);
    s.Alpha.PeekNextNonEmpty(s.NextAlphaTime, s.NextAlphaDuration);
    CollectTask(true);
    s.Task->Converted = false;
    // The stream that is behind decodes, both when they are level; a stream with no next
    // picture (a mask shorter than the video) has nothing to decode and no say.
    const bool colourGoesOn = s.NextColourDuration > 0;
    const bool alphaGoesOn = s.NextAlphaDuration > 0;
    if (!colourGoesOn && !alphaGoesOn)
        return;
    if (colourGoesOn != alphaGoesOn)
        s.Task->Mode = colourGoesOn ? CDecodeTaskTranslucent::ColourOnly : CDecodeTaskTranslucent::AlphaOnly;
    else
        s.Task->Mode = s.NextColourTime == s.NextAlphaTime  ? CDecodeTaskTranslucent::Both
                       : s.NextColourTime > s.NextAlphaTime ? CDecodeTaskTranslucent::AlphaOnly
                                                            : CDecodeTaskTranslucent::ColourOnly;
    s.TaskId = videopool::Queue(*s.Task);
}

// The stream shows the picture that holds the position, or its last one once the
// position is past its end (a mask shorter than the video).
int64_t CWebMTranslucentVideo::StreamTarget(const CWebMStream& stream) const
{
    const int64_t position = m_State->Position;
    return position < stream.GetDuration() ? position : stream.GetDuration() - 1;
}

// Brings the stream to its picture at the target when it shows another: the next picture
// is decoded (the task may already have done it), anything else is sought.
bool CWebMTranslucentVideo::MoveStream(CWebMStream& stream, int64_t nextTime, int64_t nextDuration)
{
    const int64_t target = StreamTarget(stream);
    int64_t time = -1;
    int64_t duration = 0;
    stream.GetCurrent(time, duration);
    if (InFrame(target, time, duration))
        return false;
    if (!InFrame(target, nextTime, nextDuration))
        stream.Seek(target);
    else if (m_State->Pool)
        stream.Skip(stream.DecodeAhead());
    else
        stream.DecodeNext();
    return true;
}

void CWebMTranslucentVideo::Advance()
{
    CWebMTranslucentPlaybackState& s = *m_State;
    if (!s.Open || s.Ended)
        return;
    // The colour video's end is the player's: its position is not held at its last picture.
    const bool colourChange = !InFrame(s.Position, s.CurrentColourTime, s.CurrentColourDuration);
    const bool alphaChange = !InFrame(StreamTarget(s.Alpha), s.CurrentAlphaTime, s.CurrentAlphaDuration);
    if (!colourChange && !alphaChange)
        return;
    if (!WrapAtEnd())
        return;
    // The task's pictures are taken when a stream that changes moves on to its next
    // picture; otherwise it is cancelled. Either way the cursors catch up with it.
    bool converted = false;
    if (s.Pool) {
        const bool wanted = InFrame(StreamTarget(s.Colour), s.NextColourTime, s.NextColourDuration) ||
                            InFrame(StreamTarget(s.Alpha), s.NextAlphaTime, s.NextAlphaDuration);
        CollectTask(!wanted);
        converted = wanted && s.Task->Converted;
    }
    // Whatever the task did not bring is decoded here, before drawing.
    if (MoveStream(s.Colour, s.NextColourTime, s.NextColourDuration))
        converted = false;
    if (MoveStream(s.Alpha, s.NextAlphaTime, s.NextAlphaDuration))
        converted = false;
    if (!converted)
        ConvertCurrent();
    UploadFrame(s.Frame.get());
    s.Colour.GetCurrent(s.CurrentColourTime, s.CurrentColourDuration);
    s.Alpha.GetCurrent(s.CurrentAlphaTime, s.CurrentAlphaDuration);
    PeekAndQueue();
}

void CWebMTranslucentVideo::Seek(uint32_t positionMs)
{
    CWebMTranslucentPlaybackState& s = *m_State;
    if (!IsSeekTarget(positionMs, false))
        return;
    s.Position = positionMs;
    s.NextColourTime = s.NextAlphaTime = s.CurrentColourTime = s.CurrentAlphaTime = -1;
    s.NextColourDuration = s.NextAlphaDuration = s.CurrentColourDuration = s.CurrentAlphaDuration = 0;
    s.Ended = false;
    Advance();
}

} // namespace kt::graphics
