#pragma once
#include "core/math/Color.h"
#include "graphics/Image.h"

#include <cstdint>

namespace kt::graphics {

class CRenderer;
class CTexture;

// A video played into a dynamic texture of its size: WebM (VP8) or Ogg Theora, opaque
// or translucent (a colour video with a second video whose brightness gives alpha).
// Created, updated, drawn and closed on the main thread. A player that failed to open
// draws nothing and answers zero.
class CVideo {
public:
    CVideo() = default;
    virtual ~CVideo();
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    // Stops decoding, releases the decoder, the frame buffer and the texture.
    virtual void Close() = 0;
    // Pauses nest; Resume has no lower bound, and the player is paused while the count is
    // not 0.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Seek(uint32_t positionMs) = 0;
    // The current frame stretched into the rectangle; a negative width or height is the
    // texture's.
    virtual void Draw(CRenderer& renderer, float x, float y, float width, float height,
                      const core::CColor& colour) = 0;
    void Draw(CRenderer& renderer, float x, float y, float width, float height);
    void Draw(CRenderer& renderer, float x, float y);
    // Moves the position on by the frame's game time unless paused.
    virtual void Update() = 0;
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetLength() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Playback wraps to the start at the end.
    virtual void SetLoop(bool loop) = 0;

    CTexture* GetTexture() const { return m_Texture; }
    const CImage& GetImage() const { return m_Image; }

protected:
    // The dynamic texture and its image, made once at the video's size; false when the
    // texture cannot be made.
    bool CreateTexture(int width, int height);
    // Releases the image and the texture and lets the texture manager drop it.
    void ReleaseTexture();
    // width x height 32-bit pixels into the texture.
    void UploadFrame(const uint8_t* pixels);
    void DrawImage(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& colour);
    // A translucent player's colour and alpha pictures are converted together, so they
    // must be of one size; false, printed and logged with both names, when they are not.
    static bool HaveSameSize(int colourWidth, int colourHeight, int alphaWidth, int alphaHeight,
                             const char* colourFileName, const char* alphaFileName);

private:
    CTexture* m_Texture = nullptr;
    CImage m_Image;
};

} // namespace kt::graphics
