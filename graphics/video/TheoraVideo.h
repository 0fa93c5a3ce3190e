#pragma once
#include "graphics/video/TheoraStream.h"
#include "graphics/video/Video.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {

struct CTheoraPlaybackState {
    CTheoraStream Stream;
    std::unique_ptr<uint8_t[]> Frame;
    uint32_t Position = 0;
    int64_t Duration = 0;
    int PauseCount = 0;
    bool Open = false;
    bool Loop = false;
};

struct CTheoraTranslucentPlaybackState {
    CTheoraStream Colour;
    CTheoraStream Alpha;
    std::unique_ptr<uint8_t[]> Frame;
    uint32_t Position = 0;
    int64_t Duration = 0;
    int PauseCount = 0;
    bool Open = false;
    bool Loop = false;
};

// An Ogg Theora video decoded on the main thread while it is drawn: a draw decodes
// pictures until the current one's time reaches the position; updates only move the
// position.
class CTheoraOpaqueVideo : public CVideo {
public:
    CTheoraOpaqueVideo();
    ~CTheoraOpaqueVideo() override;

    bool Open(const char* fileName);

    using CVideo::Draw;
    void Close() override;
    void Pause() override { ++m_State->PauseCount; }
    void Resume() override { --m_State->PauseCount; }
    void Seek(uint32_t positionMs) override;
    void Draw(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& colour) override;
    void Update() override;
    uint32_t GetPosition() const override { return m_State->Position; }
    uint32_t GetLength() const override { return uint32_t(m_State->Duration); }
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool loop) override { m_State->Loop = loop; }

    bool IsOpen() const { return m_State->Open; }
    bool IsPaused() const { return m_State->PauseCount != 0; }
    const uint8_t* GetFrameBuffer() const { return m_State->Frame.get(); }
    const CTheoraStream& GetStream() const { return m_State->Stream; }
    // Decodes up to the position as a draw would, without drawing.
    void Present();

private:
    void Upload();

    std::unique_ptr<CTheoraPlaybackState> m_State;
};

// A colour Theora video with a mask video of the same luma size whose luma gives alpha.
class CTheoraTranslucentVideo : public CVideo {
public:
    CTheoraTranslucentVideo();
    ~CTheoraTranslucentVideo() override;

    bool Open(const char* colourFileName, const char* alphaFileName);

    using CVideo::Draw;
    void Close() override;
    void Pause() override { ++m_State->PauseCount; }
    void Resume() override { --m_State->PauseCount; }
    void Seek(uint32_t positionMs) override;
    void Draw(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& colour) override;
    void Update() override;
    uint32_t GetPosition() const override { return m_State->Position; }
    uint32_t GetLength() const override { return uint32_t(m_State->Duration); }
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool loop) override { m_State->Loop = loop; }

    bool IsOpen() const { return m_State->Open; }
    const uint8_t* GetFrameBuffer() const { return m_State->Frame.get(); }
    void Present();

private:
    bool ConvertAndUpload();

    std::unique_ptr<CTheoraTranslucentPlaybackState> m_State;
};

} // namespace kt::graphics
