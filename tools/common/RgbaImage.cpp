/*
 * Keeps a picture as one block of bytes, four to a pixel, row after row. Get and Set test the
 * bounds before they form an index, and Blend mixes through them in floating point, rounding once
 * at the end.
 */
#include "tools/common/RgbaImage.h"

#include <cmath>

namespace kt::tools {

RgbaImage::RgbaImage(int width, int height, Rgba fill)
    : m_Width(width > 0 ? width : 0), m_Height(height > 0 ? height : 0)
{
    // The cast comes first so that the product is worked out in size_t and not in int.
    m_Pixels.resize(static_cast<size_t>(m_Width) * m_Height * 4);
    for (size_t i = 0; i < m_Pixels.size(); i += 4) {
        m_Pixels[i] = fill.r;
        m_Pixels[i + 1] = fill.g;
        m_Pixels[i + 2] = fill.b;
        m_Pixels[i + 3] = fill.a;
    }
}

Rgba RgbaImage::Get(int x, int y) const
{
    if (!Contains(x, y))
        return {};
    const uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::Set(int x, int y, Rgba colour)
{
    if (!Contains(x, y))
        return;
    uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void RgbaImage::Blend(int x, int y, Rgba colour, float coverage)
{
    // Written as a negated test so that a NaN coverage is turned away too.
    if (!Contains(x, y) || !(coverage > 0.0f))
        return;
    if (coverage > 1.0f)
        coverage = 1.0f;
    const float sa = colour.a / 255.0f * coverage;
    if (sa <= 0.0f)
        return;
    const Rgba d = Get(x, y);
    const float da = d.a / 255.0f;
    const float keep = da * (1.0f - sa);
    // sa is above zero here, so the division by oa is sound. Red 200 at half coverage over opaque
    // red 100 gives sa 0.5, keep 0.5, oa 1 and red 150; over a transparent pixel keep is 0 and the
    // new colour stays undimmed.
    const float oa = sa + keep;
    auto channel = [&](uint8_t s, uint8_t t) {
        return static_cast<uint8_t>(std::lround((s * sa + t * keep) / oa));
    };
    Set(x, y, {channel(colour.r, d.r), channel(colour.g, d.g), channel(colour.b, d.b),
               static_cast<uint8_t>(std::lround(oa * 255.0f))});
}

} // namespace kt::tools
