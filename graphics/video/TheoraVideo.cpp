/*
 * Plays Theora videos, either opaque or with a second stream for alpha, on top of the shared
 * playback record. Update only moves the position; the work is done when the base's Draw calls
 * PrepareDraw, where Present wraps a looping video, decodes up to the position and uploads the
 * picture if anything was decoded. On opening, the duration search comes before Restart, because
 * it leaves the stream rewound and Restart then decodes the first picture.
 */
#include "graphics/video/TheoraVideo.h"

#include "graphics/video/YuvConversion.h"


namespace kt::graphics {

CTheoraOpaqueVideo::~CTheoraOpaqueVideo() { Close(); }

bool CTheoraOpaqueVideo::Open(const char* fileName)
{
    // Closing also clears the loop flag and the pause count, so a caller that reopens has to set
    // them again.
    if (m_State->Open)
        Close();
    CTheoraPlaybackState& s = *m_State;
    if (!s.Stream.Open(fileName))
        return false;
    s.Open = true;
    s.Duration = s.Stream.ComputeDuration();
    s.Stream.Restart();
    s.Stream.ConvertFrame(s.Frame);
    Upload();
    return true;
}

void CTheoraOpaqueVideo::Close()
{
    if (m_State->Open) {
        m_State->Stream.Close();
        ResetPlayback();
    }
    ReleaseTexture();
}

void CTheoraOpaqueVideo::Upload()
{
    CTheoraPlaybackState& s = *m_State;
    // CreateTexture keeps a texture that is already there, so later uploads reuse the one made at
    // first.
    if (s.Frame && CreateTexture(GetPictureWidth(), GetPictureHeight()))
        UploadFrame(s.Frame.get());
}

void CTheoraOpaqueVideo::Present()
{
    CTheoraPlaybackState& s = *m_State;
    if (!s.Open)
        return;
    // Wrapping comes first because it changes the position to decode to: with a duration of 10000,
    // position 10040 seeks to 40 and restarts the stream.
    WrapPastEnd();
    if (s.Stream.DecodeUntil(s.Position)) {
        s.Stream.ConvertFrame(s.Frame);
        Upload();
    }
}

bool CTheoraOpaqueVideo::PrepareDraw()
{
    if (!CreateTexture(GetPictureWidth(), GetPictureHeight()))
        return false;
    Present();
    return true;
}

void CTheoraOpaqueVideo::Seek(uint32_t positionMs)
{
    CTheoraPlaybackState& s = *m_State;
    if (!IsSeekTarget(positionMs, true) || positionMs == s.Position)
        return;
    // Decoding only runs forwards. Going from 5000 back to 2000 starts over and decodes the first
    // two seconds again, while a later target decodes everything in between.
    if (positionMs < s.Position)
        s.Stream.Restart();
    s.Position = positionMs;
    s.Stream.DecodeUntil(s.Position);
    s.Stream.ConvertFrame(s.Frame);
    s.Stream.ClearEnd();
    Upload();
}

CTheoraTranslucentVideo::~CTheoraTranslucentVideo() { Close(); }

bool CTheoraTranslucentVideo::Open(const char* colourFileName, const char* alphaFileName)
{
    if (m_State->Open)
        Close();
    CTheoraTranslucentPlaybackState& s = *m_State;
    if (!s.Colour.Open(colourFileName) || !s.Alpha.Open(alphaFileName) ||
        !HaveSameSize(s.Colour.GetLumaWidth(), s.Colour.GetLumaHeight(), s.Alpha.GetLumaWidth(),
                      s.Alpha.GetLumaHeight(), colourFileName, alphaFileName)) {
        // Open is not set yet, so this class's Close would pass the streams by; they are closed
        // here directly, whichever of them had opened.
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    s.Open = true;
    // The colour stream alone sets the duration.
    s.Duration = s.Colour.ComputeDuration();
    s.Colour.Restart();
    s.Alpha.Restart();
    ConvertAndUpload();
    return true;
}

void CTheoraTranslucentVideo::Close()
{
    if (m_State->Open) {
        m_State->Colour.Close();
        m_State->Alpha.Close();
        ResetPlayback();
    }
    ReleaseTexture();
}

// Needs a picture from both streams; if either has none, it returns false and the texture keeps
// what it showed.
bool CTheoraTranslucentVideo::ConvertAndUpload()
{
    CTheoraTranslucentPlaybackState& s = *m_State;
    yuv_buffer colour;
    yuv_buffer alpha;
    if (!s.Colour.GetPicture(colour) || !s.Alpha.GetPicture(alpha) || colour.y_width != alpha.y_width ||
        colour.y_height != alpha.y_height)
        return false;
    if (!s.Frame)
        s.Frame = std::make_unique<uint8_t[]>(size_t(colour.y_width) * size_t(colour.y_height) * 4);
    ConvertTheoraFrameWithAlpha(s.Frame.get(), &colour, &alpha);
    if (CreateTexture(GetPictureWidth(), GetPictureHeight()))
        UploadFrame(s.Frame.get());
    return true;
}

void CTheoraTranslucentVideo::Present()
{
    CTheoraTranslucentPlaybackState& s = *m_State;
    if (!s.Open)
        return;
    WrapPastEnd();
    // One stream may end before the other. It then keeps its last picture, which is still combined
    // with the new ones from the stream that goes on.
    if (s.Colour.IsAtEnd() && s.Alpha.IsAtEnd())
        return;
    // Both calls are made before the test, since joining them with || would leave the alpha stream
    // behind whenever the colour stream had decoded.
    const bool colourDecoded = s.Colour.DecodeUntil(s.Position);
    const bool alphaDecoded = s.Alpha.DecodeUntil(s.Position);
    if (colourDecoded || alphaDecoded)
        ConvertAndUpload();
}

bool CTheoraTranslucentVideo::PrepareDraw()
{
    if (!CreateTexture(GetPictureWidth(), GetPictureHeight()))
        return false;
    Present();
    return true;
}

void CTheoraTranslucentVideo::Seek(uint32_t positionMs)
{
    CTheoraTranslucentPlaybackState& s = *m_State;
    if (!IsSeekTarget(positionMs, false) || positionMs == s.Position)
        return;
    if (positionMs < s.Position) {
        s.Colour.Restart();
        s.Alpha.Restart();
    }
    s.Position = positionMs;
    for (CTheoraStream* stream : {&s.Colour, &s.Alpha}) {
        // DecodeUntil does nothing while the end flag is set, so the flag is cleared first.
        stream->ClearEnd();
        stream->DecodeUntil(s.Position);
    }
    ConvertAndUpload();
}

} // namespace kt::graphics
