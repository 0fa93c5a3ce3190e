#pragma once
#include "core/math/Color.h"
#include "core/math/Rect.h"
#include "core/strings/NameString.h"

#include <cstdint>
#include <map>
#include <vector>

namespace kt::graphics {

class CImage;

// One glyph of a font properties file.
struct SFontGlyphProperties {
    int Advance = 0;
    int TopOffset = 0;
    core::CShortRect Rect; // x, y, width, height on the texture
    float U1 = 0.0f;
    float V1 = 0.0f;
    float U2 = 0.0f;
    float V2 = 0.0f;
    std::map<uint16_t, int> Kerning; // preceding code -> adjustment
};

// A kerning pair as the file gives it.
struct SFontPair {
    char16_t First = 0;
    char16_t Second = 0;
    int Value = 0;
};

// A font properties file as parsed, while one font is being loaded.
struct CFontProperties {
    core::CNameString88 Name;
    std::map<uint16_t, SFontGlyphProperties> Glyphs;
    int PixelHeight = 0;
    int Space = 0;
    int LineGap = 0;
    int SymbolGap = 0;
    int Baseline = 0;
    int PaddingLeft = 0;
    int PaddingRight = 0;
    int PaddingTop = 0;
    int PaddingBottom = 0;
    core::CColor Color;
    CImage* Image = nullptr;
    int Version = 0;
    std::vector<SFontPair> Pairs;
    // A glyph rectangle was read while the image has several frames: glyph rectangles
    // only make sense on a single-frame picture.
    bool RectOnAnimatedImage = false;
};

// Longest attribute value taken whole; longer ones are cut to this many bytes.
constexpr uint32_t MaxFontAttributeLength = 32767;

// Parses a font properties file (XML) into the record; element and attribute names
// match case-insensitively over the length written in the file. The parser's own
// result is not looked at: whatever was read before a fault stays. Answers how many
// elements the text left open (0 for a whole file). fileName names the file in messages
// about a value that cannot be read.
int ParseFontProperties(const char* text, uint32_t length, CFontProperties& properties,
                        const char* fileName = nullptr);

// Gives every glyph the kerning of the pairs that end in it.
void ApplyFontPairs(CFontProperties& properties);

} // namespace kt::graphics
