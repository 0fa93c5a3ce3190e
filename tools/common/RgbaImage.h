#pragma once
#include <cstdint>
#include <vector>

namespace kt::tools {

// Straight (not premultiplied) 8-bit colour.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

// A picture of 8-bit RGBA pixels, rows top to bottom.
class RgbaImage {
public:
    // Larger sides are refused by the tools before an image is made.
    static constexpr int kMaxSide = 8192;

    RgbaImage() = default;
    RgbaImage(int width, int height, Rgba fill = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }

    // Pixels outside the picture read as transparent black and ignore writes.
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba colour);
    // Source-over blending; coverage (0 to 1) scales the colour's alpha.
    void Blend(int x, int y, Rgba colour, float coverage = 1.0f);

    const uint8_t* Data() const { return m_Pixels.data(); }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

} // namespace kt::tools
