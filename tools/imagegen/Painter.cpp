/*
 * Turns shapes into calls to RgbaImage::Blend, pixel by pixel. Frames and gradients are split into
 * rectangles for FillRect; ellipses and lines take float coordinates, get their pixel range from
 * Clip and give Blend a coverage from 0 to 1. A single call blends a pixel at most once, because a
 * second blend would strengthen a translucent colour.
 */
#include "tools/imagegen/Painter.h"

#include <algorithm>
#include <cmath>

namespace kt::tools {

namespace {

// The pixel range [first, last) that a span of coordinates touches, clipped to size.
void Clip(float from, float to, int size, int& first, int& last)
{
    // A span from -0.5 to 3.2 in a size of 10 gives 0 and 4. A span wholly outside gives first >=
    // last, so the callers' loops do not run.
    first = std::max(0, static_cast<int>(std::floor(from)));
    last = std::min(size, static_cast<int>(std::ceil(to)));
}

} // namespace

void FillRect(RgbaImage& image, int x, int y, int width, int height, Rgba colour)
{
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + width, image.Width());
    const int y1 = std::min(y + height, image.Height());
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px)
            image.Blend(px, py, colour);
    }
}

void FrameRect(RgbaImage& image, int x, int y, int width, int height, int thickness, Rgba colour)
{
    // Bands that would overlap would blend twice; such a frame is a filled rectangle.
    if (2 * thickness >= width || 2 * thickness >= height) {
        FillRect(image, x, y, width, height, colour);
        return;
    }
    FillRect(image, x, y, width, thickness, colour);
    FillRect(image, x, y + height - thickness, width, thickness, colour);
    // The sides run between the top and bottom bands, so the corners are blended once: a frame 60
    // high and 2 thick has sides 56 high.
    FillRect(image, x, y + thickness, thickness, height - 2 * thickness, colour);
    FillRect(image, x + width - thickness, y + thickness, thickness, height - 2 * thickness, colour);
}

void FillEllipse(RgbaImage& image, float cx, float cy, float rx, float ry, Rgba colour)
{
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    constexpr int kSamples = 4; // per side of a pixel
    int x0, x1, y0, y1;
    Clip(cx - rx, cx + rx, image.Width(), x0, x1);
    Clip(cy - ry, cy + ry, image.Height(), y0, y1);
    for (int py = y0; py < y1; ++py) {
        // The pixel in the ellipse's unit-circle space is still an axis-aligned box:
        // wholly outside or wholly inside needs no sampling.
        const float ny0 = (py - cy) / ry;
        const float ny1 = (py + 1 - cy) / ry;
        // The pixel's nearest and farthest distances from the centre on this axis; nearest is 0
        // when the pixel spans the centre. A positive radius keeps ny0 below ny1, as clamp
        // requires.
        const float nearY = std::clamp(0.0f, ny0, ny1);
        const float farY = std::max(std::fabs(ny0), std::fabs(ny1));
        for (int px = x0; px < x1; ++px) {
            const float nx0 = (px - cx) / rx;
            const float nx1 = (px + 1 - cx) / rx;
            const float nearX = std::clamp(0.0f, nx0, nx1);
            const float farX = std::max(std::fabs(nx0), std::fabs(nx1));
            if (nearX * nearX + nearY * nearY > 1.0f)
                continue;
            if (farX * farX + farY * farY <= 1.0f) {
                image.Blend(px, py, colour);
                continue;
            }
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel; 8 of the 16 inside
                // give a coverage of 0.5.
                const float dy = (py + (sy + 0.5f) / kSamples - cy) / ry;
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float dx = (px + (sx + 0.5f) / kSamples - cx) / rx;
                    inside += dx * dx + dy * dy <= 1.0f;
                }
            }
            image.Blend(px, py, colour, static_cast<float>(inside) / (kSamples * kSamples));
        }
    }
}

void DrawLine(RgbaImage& image, float x1, float y1, float x2, float y2, float width, Rgba colour)
{
    if (width <= 0.0f)
        return;
    // Coverage fades to 0 at half the width plus 0.5, measured to pixel centres; the other 0.5
    // takes in the rest of those pixels.
    const float reach = width / 2.0f + 1.0f;
    int px0, px1, py0, py1;
    Clip(std::min(x1, x2) - reach, std::max(x1, x2) + reach, image.Width(), px0, px1);
    Clip(std::min(y1, y2) - reach, std::max(y1, y2) + reach, image.Height(), py0, py1);
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float lengthSquared = dx * dx + dy * dy;
    for (int py = py0; py < py1; ++py) {
        for (int px = px0; px < px1; ++px) {
            const float cx = px + 0.5f;
            const float cy = py + 0.5f;
            // The place on the segment nearest the pixel centre, from 0 at the first end to 1 at
            // the second. Clamping it rounds the ends, and a line of no length becomes a dot.
            float t = lengthSquared > 0.0f ? ((cx - x1) * dx + (cy - y1) * dy) / lengthSquared : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float distance = std::hypot(cx - (x1 + t * dx), cy - (y1 + t * dy));
            // A one-pixel ramp at the edge smooths the line.
            image.Blend(px, py, colour, std::clamp(width / 2.0f + 0.5f - distance, 0.0f, 1.0f));
        }
    }
}

void VerticalGradient(RgbaImage& image, int x, int y, int width, int height, Rgba top, Rgba bottom)
{
    for (int row = 0; row < height; ++row) {
        if (y + row < 0 || y + row >= image.Height())
            continue;
        // Dividing by height - 1 gives the last row exactly the bottom colour; a single row takes
        // the top one. Clipped rows still count, so visible ones keep their shade. From 64 to 32
        // over 5 rows, row 1 gets 56.
        const float t = height > 1 ? static_cast<float>(row) / (height - 1) : 0.0f;
        auto mix = [t](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(std::lround(a + (b - a) * t));
        };
        FillRect(image, x, y + row, width, 1,
                 {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
    }
}

} // namespace kt::tools
