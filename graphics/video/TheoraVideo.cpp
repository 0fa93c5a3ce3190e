#include "graphics/video/TheoraVideo.h"

#include "core/diag/Log.h"
#include "core/time/TimeSystem.h"
#include "graphics/Texture.h"
#include "graphics/video/YuvConversion.h"

#include <cstdio>
#include <cstring>

namespace kt::graphics {

CTheoraOpaqueVideo::CTheoraOpaqueVideo() : m_State(std::make_unique<CTheoraPlaybackState>()) {}

CTheoraOpaqueVideo::~CTheoraOpaqueVideo() { Close(); }

bool CTheoraOpaqueVideo::Open(const char* fileName)
{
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
        CTheoraPlaybackState& s = *m_State;
        s.Stream.Close();
        s.Frame.reset();
        s.Position = 0;
        s.Duration = 0;
        s.PauseCount = 0;
        s.Open = s.Loop = false;
    }
    ReleaseTexture();
}

void CTheoraOpaqueVideo::Upload()
{
    CTheoraPlaybackState& s = *m_State;
    if (s.Frame && CreateTexture(s.Stream.GetLumaWidth(), s.Stream.GetLumaHeight()))
        UploadFrame(s.Frame.get());
}

void CTheoraOpaqueVideo::Present()
{
    CTheoraPlaybackState& s = *m_State;
    if (!s.Open)
        return;
    if (s.Loop && s.Duration > 0 && int64_t(s.Position) > s.Duration)
        Seek(uint32_t(int64_t(s.Position) % s.Duration));
    bool decoded = false;
    while (!s.Stream.IsAtEnd() && s.Stream.GetFrameTime() < int64_t(s.Position)) {
        s.Stream.DecodeNextFrame();
        decoded = true;
    }
    if (decoded) {
        s.Stream.ConvertFrame(s.Frame);
        Upload();
    }
}

void CTheoraOpaqueVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                              const core::CColor& colour)
{
    CTheoraPlaybackState& s = *m_State;
    if (!s.Open || !CreateTexture(s.Stream.GetLumaWidth(), s.Stream.GetLumaHeight()))
        return;
    Present();
    DrawImage(renderer, x, y, width, height, colour);
}

void CTheoraOpaqueVideo::Update()
{
    if (m_State->PauseCount == 0)
        m_State->Position += uint32_t(core::CTimeSystem::Instance().GetFrameDelta());
}

void CTheoraOpaqueVideo::Seek(uint32_t positionMs)
{
    CTheoraPlaybackState& s = *m_State;
    if (!s.Open || int64_t(positionMs) > s.Duration || positionMs == s.Position)
        return;
    if (positionMs < s.Position)
        s.Stream.Restart();
    s.Position = positionMs;
    while (!s.Stream.IsAtEnd() && s.Stream.GetFrameTime() < int64_t(s.Position))
        s.Stream.DecodeNextFrame();
    s.Stream.ConvertFrame(s.Frame);
    s.Stream.ClearEnd();
    Upload();
}

int CTheoraOpaqueVideo::GetWidth() const
{
    return GetTexture() ? GetTexture()->GetWidth() : m_State->Stream.GetLumaWidth();
}

int CTheoraOpaqueVideo::GetHeight() const
{
    return GetTexture() ? GetTexture()->GetHeight() : m_State->Stream.GetLumaHeight();
}

CTheoraTranslucentVideo::CTheoraTranslucentVideo() : m_State(std::make_unique<CTheoraTranslucentPlaybackState>())
{
}

CTheoraTranslucentVideo::~CTheoraTranslucentVideo() { Close(); }

bool CTheoraTranslucentVideo::Open(const char* colourFileName, const char* alphaFileName)
{
    if (m_State->Open)
        Close();
    CTheoraTranslucentPlaybackState& s = *m_State;
    if (!s.Colour.Open(colourFileName) || !s.Alpha.Open(alphaFileName)) {
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    // Pictures of two sizes could never be converted together.
    if (s.Colour.GetLumaWidth() != s.Alpha.GetLumaWidth() || s.Colour.GetLumaHeight() != s.Alpha.GetLumaHeight()) {
        std::printf("Video \"%s\" and alpha video \"%s\" has diffrent width or height\n", colourFileName,
                    alphaFileName);
        core::CLog::Instance().Print("video", core::LogError,
                                     "Video \"%s\" and alpha video \"%s\" has diffrent width or height",
                                     colourFileName, alphaFileName);
        s.Colour.Close();
        s.Alpha.Close();
        return false;
    }
    s.Open = true;
    s.Duration = s.Colour.ComputeDuration();
    s.Colour.Restart();
    s.Alpha.Restart();
    ConvertAndUpload();
    return true;
}

void CTheoraTranslucentVideo::Close()
{
    if (m_State->Open) {
        CTheoraTranslucentPlaybackState& s = *m_State;
        s.Colour.Close();
        s.Alpha.Close();
        s.Frame.reset();
        s.Position = 0;
        s.Duration = 0;
        s.PauseCount = 0;
        s.Open = s.Loop = false;
    }
    ReleaseTexture();
}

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
    if (CreateTexture(s.Colour.GetLumaWidth(), s.Colour.GetLumaHeight()))
        UploadFrame(s.Frame.get());
    return true;
}

void CTheoraTranslucentVideo::Present()
{
    CTheoraTranslucentPlaybackState& s = *m_State;
    if (!s.Open)
        return;
    if (s.Loop && s.Duration > 0 && int64_t(s.Position) > s.Duration)
        Seek(uint32_t(int64_t(s.Position) % s.Duration));
    if (s.Colour.IsAtEnd() && s.Alpha.IsAtEnd())
        return;
    bool decoded = false;
    for (CTheoraStream* stream : {&s.Colour, &s.Alpha}) {
        while (!stream->IsAtEnd() && stream->GetFrameTime() < int64_t(s.Position)) {
            stream->DecodeNextFrame();
            decoded = true;
        }
    }
    if (decoded)
        ConvertAndUpload();
}

void CTheoraTranslucentVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                                   const core::CColor& colour)
{
    CTheoraTranslucentPlaybackState& s = *m_State;
    if (!s.Open || !CreateTexture(s.Colour.GetLumaWidth(), s.Colour.GetLumaHeight()))
        return;
    Present();
    DrawImage(renderer, x, y, width, height, colour);
}

void CTheoraTranslucentVideo::Update()
{
    if (m_State->PauseCount == 0)
        m_State->Position += uint32_t(core::CTimeSystem::Instance().GetFrameDelta());
}

void CTheoraTranslucentVideo::Seek(uint32_t positionMs)
{
    CTheoraTranslucentPlaybackState& s = *m_State;
    if (!s.Open || int64_t(positionMs) >= s.Duration || positionMs == s.Position)
        return;
    if (positionMs < s.Position) {
        s.Colour.Restart();
        s.Alpha.Restart();
    }
    s.Position = positionMs;
    for (CTheoraStream* stream : {&s.Colour, &s.Alpha}) {
        stream->ClearEnd();
        while (!stream->IsAtEnd() && stream->GetFrameTime() < int64_t(s.Position))
            stream->DecodeNextFrame();
    }
    ConvertAndUpload();
}

int CTheoraTranslucentVideo::GetWidth() const
{
    return GetTexture() ? GetTexture()->GetWidth() : m_State->Colour.GetLumaWidth();
}

int CTheoraTranslucentVideo::GetHeight() const
{
    return GetTexture() ? GetTexture()->GetHeight() : m_State->Colour.GetLumaHeight();
}

} // namespace kt::graphics
