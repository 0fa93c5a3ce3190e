// fuzz-links: kt_graphics
// Font readers from arbitrary bytes; the first byte picks the kind: a font dump (a glyph
// block read from a file) or a font properties file. A dump must be refused by the load
// check or be walkable by the lookups and the layout without leaving the block; every
// block built from a properties file must pass that check.
#include "graphics/text/Font.h"
#include "graphics/text/FontBlock.h"
#include "graphics/text/FontBlockBuilder.h"
#include "graphics/text/FontProperties.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace kt::graphics;

// Every lookup and a layout of the glyphs' own codes, wrapped, justified and centred.
void UseFont(const SFontBlockHeader* block)
{
    CFont font;
    font.SetBlock(block);
    std::u16string text;
    const SFontGlyph* glyphs = font.GetGlyphTable();
    for (int i = 0; i < font.GetGlyphCount(); ++i) {
        if (font.FindGlyph(glyphs[i].Code) != &glyphs[i])
            std::abort();
        font.FindKerning(&glyphs[i], static_cast<uint16_t>(i));
        text += static_cast<char16_t>(glyphs[i].Code);
        if (i % 3 == 0)
            text += u' ';
    }
    volatile int sink = font.GetTextWidth(text);
    CTextRender render;
    const kt::core::CRect rect(0, 0, 60, 200);
    kt::core::CPoint size;
    render.MeasureText(&font, text.c_str(), rect, 0, 0, size);
    for (const uint32_t flags : {TextWordWrap | TextJustify | TextAlignMiddle, TextAlignCentre | TextAlignBottom}) {
        kt::core::CRect cell;
        render.GetCharRect(&font, text.c_str(), rect, flags, 0, static_cast<int>(text.size() / 2), cell);
        int index = 0;
        bool left = false;
        bool upper = false;
        render.HitTest(&font, text.c_str(), rect, flags, 0, kt::core::CPoint(size.X / 2, size.Y / 2), false, index,
                       left, upper);
    }
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t kind = data[0];
    ++data;
    --size;
    if (kind % 2 == 0) {
        std::unique_ptr<uint32_t[]> block = AllocateFontBlock(static_cast<uint32_t>(size));
        std::memcpy(block.get(), data, size);
        std::string problem;
        if (CheckFontBlock(block.get(), static_cast<uint32_t>(size), problem))
            UseFont(reinterpret_cast<const SFontBlockHeader*>(block.get()));
        return 0;
    }
    CFontProperties properties;
    ParseFontProperties(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), properties);
    ApplyFontPairs(properties);
    BindFontTexture(properties, 64, 32);
    uint32_t blockSize = 0;
    std::unique_ptr<uint32_t[]> block = BuildFontBlock(properties, blockSize);
    std::string problem;
    if (!CheckFontBlock(block.get(), blockSize, problem)) {
        std::fprintf(stderr, "a built block fails its check: %s\n", problem.c_str());
        std::abort();
    }
    UseFont(reinterpret_cast<const SFontBlockHeader*>(block.get()));
    return 0;
}
