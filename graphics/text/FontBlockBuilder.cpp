/*
 * Turns a parsed font properties record into the glyph block that fonts read. BindFontTexture
 * comes first, since it fills in the UVs and adds the space and line-feed glyphs that
 * BuildFontBlock then counts and copies. BuildFontBlock sizes the whole block, then fills header,
 * glyph records and kerning entries, the last two through running byte offsets.
 */
#include "graphics/text/FontBlockBuilder.h"

#include "core/diag/Log.h"
#include "graphics/text/FontBlock.h"

#include <algorithm>
#include <cstring>

namespace kt::graphics {

namespace {

// Compares a value with what was left of it after narrowing: an advance of 300 comes back from its
// byte as 44 and is logged.
void WarnIfCut(const CFontProperties& properties, uint16_t code, const char* what, int value, int stored)
{
    if (value != stored)
        core::CLog::Instance().Print("font", core::LogWarning, "Font '%s': %s %d of glyph U+%04X is stored as %d",
                                     properties.Name.GetText(), what, value, unsigned{code}, stored);
}

} // namespace

void BindFontTexture(CFontProperties& properties, int textureWidth, int textureHeight)
{
    // Said ahead of the loop, so a font gets one warning and not one per glyph.
    if (textureWidth <= 0 || textureHeight <= 0)
        core::CLog::Instance().Print("font", core::LogWarning, "Font '%s' has a texture of %dx%d texels; its glyphs will not show",
                                     properties.Name.GetText(), textureWidth, textureHeight);
    for (auto& [code, glyph] : properties.Glyphs) {
        if (textureWidth <= 0 || textureHeight <= 0) {
            glyph.U1 = glyph.V1 = glyph.U2 = glyph.V2 = 0.0f;
            continue;
        }
        const auto w = static_cast<float>(textureWidth);
        const auto h = static_cast<float>(textureHeight);
        // Texel edges become fractions of the texture: X 32 and width 16 on a texture 256 texels
        // wide give U1 0.125 and U2 0.1875.
        glyph.U1 = static_cast<float>(glyph.Rect.X) / w;
        glyph.V1 = static_cast<float>(glyph.Rect.Y) / h;
        glyph.U2 = static_cast<float>(glyph.Rect.X + glyph.Rect.Width) / w;
        glyph.V2 = static_cast<float>(glyph.Rect.Y + glyph.Rect.Height) / h;
    }
    // Added after the loop, so both glyphs keep zero UVs. Kerning the old space glyph had goes
    // with it: a pair ending in a space has no effect, while one starting with a space still has.
    SFontGlyphProperties space;
    space.Advance = properties.Space;
    properties.Glyphs[u' '] = space;
    properties.Glyphs[u'\n'] = SFontGlyphProperties();
}

std::unique_ptr<uint32_t[]> BuildFontBlock(const CFontProperties& properties, uint32_t& size)
{
    const size_t glyphCount = properties.Glyphs.size();
    size_t kerningCount = 0;
    for (const auto& entry : properties.Glyphs)
        kerningCount += entry.second.Kerning.size();
    // Two glyphs and three pairs take 48 + 72 + 12 = 132 bytes, even if only two pairs find a
    // glyph. Taking the larger count keeps the entries written below inside the block.
    size = static_cast<uint32_t>(sizeof(SFontBlockHeader) + sizeof(SFontGlyph) * glyphCount +
                                 sizeof(SFontKerning) * std::max(kerningCount, properties.Pairs.size()));
    std::unique_ptr<uint32_t[]> block = AllocateFontBlock(size);
    auto* bytes = reinterpret_cast<uint8_t*>(block.get());

    SFontBlockHeader header{};
    header.Magic = FontBlockMagic;
    header.Size = size;
    header.PixelHeight = properties.PixelHeight;
    header.Space = properties.Space;
    header.LineGap = properties.LineGap;
    header.SymbolGap = properties.SymbolGap;
    header.Baseline = properties.Baseline;
    header.PaddingLeft = properties.PaddingLeft;
    header.PaddingRight = properties.PaddingRight;
    header.PaddingTop = properties.PaddingTop;
    header.PaddingBottom = properties.PaddingBottom;
    header.GlyphCount = static_cast<int32_t>(glyphCount);
    std::memcpy(bytes, &header, sizeof header);

    uint32_t glyphAt = sizeof(SFontBlockHeader);
    uint32_t kerningAt = static_cast<uint32_t>(sizeof(SFontBlockHeader) + sizeof(SFontGlyph) * glyphCount);
    // The map hands out codes in ascending order without repeats, as CheckFontBlock demands of the
    // records; the inner map does the same for the preceding codes.
    for (const auto& [code, source] : properties.Glyphs) {
        SFontGlyph glyph{};
        glyph.Code = code;
        glyph.Advance = static_cast<uint8_t>(source.Advance);
        glyph.TopOffset = static_cast<uint8_t>(source.TopOffset);
        WarnIfCut(properties, code, "advance", source.Advance, glyph.Advance);
        WarnIfCut(properties, code, "top offset", source.TopOffset, glyph.TopOffset);
        glyph.X = source.Rect.X;
        glyph.Y = source.Rect.Y;
        glyph.Width = source.Rect.Width;
        glyph.Height = source.Rect.Height;
        glyph.U1 = source.U1;
        glyph.V1 = source.V1;
        glyph.U2 = source.U2;
        glyph.V2 = source.V2;
        glyph.KerningCount = static_cast<int32_t>(source.Kerning.size());
        // Without kerning the count is 0 and the offset merely marks where the next entries would
        // go.
        glyph.KerningOffset = kerningAt;
        std::memcpy(bytes + glyphAt, &glyph, sizeof glyph);
        glyphAt += sizeof glyph;
        for (const auto& [previous, value] : source.Kerning) {
            const SFontKerning entry{previous, static_cast<int16_t>(value)};
            WarnIfCut(properties, code, "kerning", value, entry.Value);
            std::memcpy(bytes + kerningAt, &entry, sizeof entry);
            kerningAt += sizeof entry;
        }
    }
    return block;
}

} // namespace kt::graphics
