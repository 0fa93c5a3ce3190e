#pragma once
#include "core/time/TimeSystem.h"
#include "graphics/Texture.h"
#include "graphics/video/Video.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {

// What every player's playback record holds whatever its decoder: the RGBA frame buffer,
// the position and duration in milliseconds, the pause counter and the open and loop
// flags.
struct CVideoPlayback {
    std::unique_ptr<uint8_t[]> Frame;
    uint32_t Position = 0;
    int64_t Duration = 0;
    int PauseCount = 0;
    bool Open = false;
    bool Loop = false;
};

// The playback bookkeeping the players share, over the record they own (TState derives
// from CVideoPlayback). The decoders keep opening, closing, decoding and seeking.
template <class TState>
class CPlaybackVideo : public CVideo {
public:
    using CVideo::Draw;
    void Pause() override { ++m_State->PauseCount; }
    void Resume() override { --m_State->PauseCount; }
    // Draws only while open, after the decoder has readied the frame.
    void Draw(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& colour) override
    {
        if (m_State->Open && PrepareDraw())
            DrawImage(renderer, x, y, width, height, colour);
    }
    uint32_t GetPosition() const override { return m_State->Position; }
    uint32_t GetLength() const override { return m_State->Open ? uint32_t(m_State->Duration) : 0; }
    // The texture's size, or the decoder's picture size before there is a texture.
    int GetWidth() const override { return GetTexture() ? GetTexture()->GetWidth() : GetPictureWidth(); }
    int GetHeight() const override { return GetTexture() ? GetTexture()->GetHeight() : GetPictureHeight(); }
    void SetLoop(bool loop) override { m_State->Loop = loop; }

    bool IsOpen() const { return m_State->Open; }
    bool IsPaused() const { return m_State->PauseCount != 0; }
    const uint8_t* GetFrameBuffer() const { return m_State->Frame.get(); }

protected:
    CPlaybackVideo() : m_State(std::make_unique<TState>()) {}

    // Readies the frame just before a draw; false draws nothing.
    virtual bool PrepareDraw() { return true; }
    virtual int GetPictureWidth() const { return 0; }
    virtual int GetPictureHeight() const { return 0; }

    // Moves the position on by the frame's game time unless paused; false while paused.
    bool MoveClock()
    {
        if (m_State->PauseCount != 0)
            return false;
        m_State->Position += uint32_t(core::CTimeSystem::Instance().GetFrameDelta());
        return true;
    }
    // Whether a seek to the target may go ahead: open, and the target before the end
    // (or at it when the end itself is a valid target).
    bool IsSeekTarget(uint32_t target, bool endIncluded) const
    {
        const int64_t end = m_State->Duration;
        return m_State->Open && (endIncluded ? int64_t(target) <= end : int64_t(target) < end);
    }
    // A looping player past its end seeks to the position modulo the duration.
    void WrapPastEnd()
    {
        const TState& s = *m_State;
        if (s.Loop && s.Duration > 0 && int64_t(s.Position) > s.Duration)
            Seek(uint32_t(int64_t(s.Position) % s.Duration));
    }
    // The record back to a closed player's: no frame, position, duration or pauses.
    void ResetPlayback()
    {
        CVideoPlayback& s = *m_State;
        s.Frame.reset();
        s.Position = 0;
        s.Duration = 0;
        s.PauseCount = 0;
        s.Open = s.Loop = false;
    }

    std::unique_ptr<TState> m_State;
};

} // namespace kt::graphics
