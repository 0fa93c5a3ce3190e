/*
 * Draws a line of text in two passes. The first renders the glyphs and places them along a pen
 * that starts at 0; the second blends them into the picture. A font or glyph failure thus leaves
 * the picture untouched, and the pen's final position is known in time to centre the line.
 */
#include "tools/imagegen/TextPainter.h"

#include <cmath>
#include <vector>

#include "core/text/Utf.h"

namespace kt::tools {

namespace {

std::u32string CodePoints(const std::string& utf8)
{
    const std::u16string wide = kt::core::Utf8ToWide(utf8);
    std::u32string codes;
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
            // A surrogate pair becomes one code point, so one glyph is asked for: 0xD83D 0xDE00
            // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codes.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else {
            codes.push_back(c);
        }
    }
    return codes;
}

} // namespace

bool DrawTextLine(RgbaImage& image, FreeTypeFace& face, int pixelSize, const std::string& utf8,
                  float x, float y, bool centred, Rgba colour, std::string& error)
{
    if (!face.SetPixelSize(pixelSize, error))
        return false;
    const std::u32string codes = CodePoints(utf8);
    std::vector<GlyphBitmap> glyphs(codes.size());
    std::vector<int> pens(codes.size());
    int pen = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        // Kerning moves the pen before the glyph's place is stored and the advance after it, so
        // the final pen is the line's width.
        if (i > 0)
            pen += face.Kerning(codes[i - 1], codes[i]);
        if (!face.RenderGlyph(codes[i], glyphs[i], error))
            return false;
        pens[i] = pen;
        pen += glyphs[i].advance;
    }
    const FaceMetrics metrics = face.Metrics();
    int left = static_cast<int>(std::lround(x));
    int top = static_cast<int>(std::lround(y));
    if (centred) {
        left = static_cast<int>(std::lround(x - pen / 2.0f));
        top = static_cast<int>(std::lround(y - (metrics.ascender + metrics.descender) / 2.0f));
    }
    const int baseline = top + metrics.ascender;
    for (size_t i = 0; i < codes.size(); ++i) {
        const GlyphBitmap& g = glyphs[i];
        const int gx = left + pens[i] + g.left;
        // g.top counts upwards from the baseline, while picture rows count downwards.
        const int gy = baseline - g.top;
        for (int row = 0; row < g.rows; ++row) {
            for (int col = 0; col < g.width; ++col) {
                const uint8_t c = g.coverage[static_cast<size_t>(row) * g.width + col];
                if (c != 0)
                    image.Blend(gx + col, gy + row, colour, c / 255.0f);
            }
        }
    }
    return true;
}

} // namespace kt::tools
