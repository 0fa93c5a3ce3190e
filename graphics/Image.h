#pragma once
#include "graphics/UvRect.h"

#include <cstdint>
#include <vector>

namespace kt::graphics {

class CTexture;

// A picture: a counted reference to a texture record and its frames (rectangles on
// that texture) with the picture's logical size. This holds what drawing needs; the
// declared frame tables arrive with the images' own part.
class CImage {
public:
    CImage() = default;
    ~CImage();
    CImage(const CImage& other);
    CImage& operator=(const CImage& other);

    // One frame covering the whole texture; logical size = texel size.
    void CreateForTexture(CTexture* texture);
    void SetTexture(CTexture* texture);
    CTexture* GetTexture() const { return m_Texture; }

    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    void SetLogicalSize(uint16_t width, uint16_t height);
    // Replaces the frames (a run-time frame table).
    void SetFrames(std::vector<CUvRect> frames) { m_Frames = std::move(frames); }
    int GetFrameCount() const { return static_cast<int>(m_Frames.size()); }

    // An index at or past the frame count (or negative) gives frame 0.
    CUvRect GetFrameUV(int frame) const;
    // Frame 0; all zero without frames.
    CUvRect GetUVRect() const;

private:
    CTexture* m_Texture = nullptr;
    std::vector<CUvRect> m_Frames;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
};

} // namespace kt::graphics
