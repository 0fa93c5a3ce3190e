#pragma once
#include "graphics/video/PlaybackVideo.h"
#include "graphics/video/TheoraStream.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {

struct CTheoraPlaybackState : CVideoPlayback {
    CTheoraStream Stream;
};

struct CTheoraTranslucentPlaybackState : CVideoPlayback {
    CTheoraStream Colour;
    CTheoraStream Alpha;
};

// An Ogg Theora video decoded on the main thread while it is drawn: a draw decodes
// pictures until the current one's time reaches the position; updates only move the
// position.
class CTheoraOpaqueVideo : public CPlaybackVideo<CTheoraPlaybackState> {
public:
    CTheoraOpaqueVideo() = default;
    ~CTheoraOpaqueVideo() override;

    bool Open(const char* fileName);

    void Close() override;
    void Seek(uint32_t positionMs) override;
    void Update() override { MoveClock(); }

    const CTheoraStream& GetStream() const { return m_State->Stream; }
    // Decodes up to the position as a draw would, without drawing.
    void Present();

protected:
    bool PrepareDraw() override;
    int GetPictureWidth() const override { return m_State->Stream.GetLumaWidth(); }
    int GetPictureHeight() const override { return m_State->Stream.GetLumaHeight(); }

private:
    void Upload();
};

// A colour Theora video with a mask video of the same luma size whose luma gives alpha.
class CTheoraTranslucentVideo : public CPlaybackVideo<CTheoraTranslucentPlaybackState> {
public:
    CTheoraTranslucentVideo() = default;
    ~CTheoraTranslucentVideo() override;

    bool Open(const char* colourFileName, const char* alphaFileName);

    void Close() override;
    void Seek(uint32_t positionMs) override;
    void Update() override { MoveClock(); }

    void Present();

protected:
    bool PrepareDraw() override;
    int GetPictureWidth() const override { return m_State->Colour.GetLumaWidth(); }
    int GetPictureHeight() const override { return m_State->Colour.GetLumaHeight(); }

private:
    bool ConvertAndUpload();
};

} // namespace kt::graphics
