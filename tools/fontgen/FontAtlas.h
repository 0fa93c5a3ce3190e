#pragma once
#include <string>
#include <vector>

#include "tools/common/FreeTypeFace.h"
#include "tools/common/RgbaImage.h"

namespace kt::tools {

// One glyph as the font properties file gives it. The picture is drawn with its left
// edge at the pen minus the font's left padding and its top at the line top plus the
// top offset; it holds the padding around the ink.
struct FontGlyph {
    char16_t code = 0;
    int advance = 0;
    int topOffset = 0;
    int x = 0; // picture rectangle in the atlas; all zero for a glyph without ink
    int y = 0;
    int width = 0;
    int height = 0;
};

// Kerning: `value` pixels are added to the pen between `first` and `second`.
struct FontPair {
    char16_t first = 0;
    char16_t second = 0;
    int value = 0;
};

// A bitmap font: the glyph picture (white, alpha = coverage) and its metrics. The
// line box is paddingTop + ascent + descent + paddingBottom high, the baseline lies
// paddingTop + ascent below the line top, and lines follow each other every
// ascent + descent + lineGap pixels.
struct FontAtlas {
    RgbaImage image;
    std::vector<FontGlyph> glyphs; // ascending code; the space is given by `space`
    std::vector<FontPair> pairs;   // ascending first, then second
    std::vector<char16_t> missing; // requested characters the font has no glyph for
    int paddingLeft = 0;
    int paddingTop = 0;
    int paddingRight = 0;
    int paddingBottom = 0;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    int space = 0;
};

struct FontAtlasOptions {
    int pixelSize = 16;
    int padding = 1;            // blank pixels around every glyph picture
    std::vector<char16_t> codes; // sorted, no duplicates
};

// The glyph format stores advances and top offsets in one byte.
constexpr int kMaxGlyphByte = 255;
// Widest atlas made; picture rectangles are stored as 16-bit values.
constexpr int kMaxAtlasSide = RgbaImage::kMaxSide;

bool BuildFontAtlas(FreeTypeFace& face, const FontAtlasOptions& options, FontAtlas& atlas,
                    std::string& error);

} // namespace kt::tools
