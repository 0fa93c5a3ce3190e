/*
 * Finds glyphs and kerning in a font block and measures text with them. The glyph table lies
 * directly behind the block header, and each glyph's kerning list at a byte offset from the
 * header's start, so the block must stay in memory while it is set. Both lookups are binary
 * searches and need their entries sorted, glyphs by Code and kerning by Previous.
 */
#include "graphics/text/Font.h"

#include "graphics/text/TextMath.h"

#include <algorithm>

namespace kt::graphics {

const SFontGlyph* CFont::GetGlyphTable() const
{
    return m_Block ? reinterpret_cast<const SFontGlyph*>(m_Block + 1) : nullptr;
}

const SFontGlyph* CFont::FindGlyph(uint16_t code) const
{
    const SFontGlyph* first = GetGlyphTable();
    if (!first)
        return nullptr;
    const SFontGlyph* last = first + m_Block->GlyphCount;
    const SFontGlyph* found =
        std::lower_bound(first, last, code, [](const SFontGlyph& glyph, uint16_t c) { return glyph.Code < c; });
    return found != last && found->Code == code ? found : nullptr;
}

int CFont::FindKerning(const SFontGlyph* glyph, uint16_t previous) const
{
    // A null glyph gives 0 before the block is touched, so a failed FindGlyph result can be passed
    // straight in.
    if (!glyph || glyph->KerningCount <= 0)
        return 0;
    const auto* first = reinterpret_cast<const SFontKerning*>(reinterpret_cast<const uint8_t*>(m_Block) +
                                                              glyph->KerningOffset);
    const SFontKerning* last = first + glyph->KerningCount;
    const SFontKerning* found = std::lower_bound(
        first, last, previous, [](const SFontKerning& entry, uint16_t code) { return entry.Previous < code; });
    return found != last && found->Previous == previous ? found->Value : 0;
}

int CFont::GetTextWidth(std::u16string_view text) const
{
    float width = 0.0f;
    uint16_t previous = 0;
    for (const char16_t c : text) {
        // A character without a glyph adds no width but still becomes previous for the next one.
        // An advance of 10, a gap of 1 and a kerning of -2 add 9.
        if (const SFontGlyph* glyph = FindGlyph(c))
            width += static_cast<float>(int64_t{glyph->Advance} + m_SymbolGap + FindKerning(glyph, previous));
        previous = c;
    }
    return TruncateToInt(width);
}

// A null block clears every metric to 0 and makes the glyph lookups find nothing.
void CFont::SetBlock(const SFontBlockHeader* block)
{
    m_Block = block;
    m_PixelHeight = block ? block->PixelHeight : 0;
    m_Space = block ? block->Space : 0;
    m_LineGap = block ? block->LineGap : 0;
    m_SymbolGap = block ? block->SymbolGap : 0;
    m_Baseline = block ? block->Baseline : 0;
    m_PaddingLeft = block ? block->PaddingLeft : 0;
    m_PaddingRight = block ? block->PaddingRight : 0;
    m_PaddingTop = block ? block->PaddingTop : 0;
    m_PaddingBottom = block ? block->PaddingBottom : 0;
}

} // namespace kt::graphics
