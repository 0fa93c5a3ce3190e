#pragma once
#include "core/math/Color.h"
#include "core/strings/NameString.h"
#include "graphics/text/FontBlock.h"

#include <cstdint>
#include <set>
#include <string_view>

namespace kt::graphics {

class CImage;

// A loaded bitmap font: its glyph block (shared by every font of the same properties
// file and never freed), its name, colour and glyph picture, and the block's metrics.
class CFont {
public:
    // The glyph record of a code, or null.
    const SFontGlyph* FindGlyph(uint16_t code) const;
    // The glyph's adjustment after the previous code; 0 when it has none.
    int FindKerning(const SFontGlyph* glyph, uint16_t previous) const;
    // True the first time a code the font lacks is met here: the log tells each once.
    bool NoteMissingGlyph(uint16_t code) const { return m_ToldMissing.insert(code).second; }
    // The width of a text on one line: advances, symbol gaps and kerning.
    int GetTextWidth(std::u16string_view text) const;
    // The first glyph record; GetGlyphCount of them follow in code order.
    const SFontGlyph* GetGlyphTable() const;
    int GetGlyphCount() const { return m_Block ? m_Block->GlyphCount : 0; }

    const SFontBlockHeader* GetBlock() const { return m_Block; }
    // Takes the block and copies its metrics.
    void SetBlock(const SFontBlockHeader* block);

    const core::CNameString88& GetName() const { return m_Name; }
    void SetName(const core::CNameString88& name) { m_Name = name; }
    const core::CColor& GetColor() const { return m_Color; }
    void SetColor(const core::CColor& color) { m_Color = color; }
    CImage* GetImage() const { return m_Image; }
    void SetImage(CImage* image) { m_Image = image; }

    int GetPixelHeight() const { return m_PixelHeight; }
    int GetSpace() const { return m_Space; }
    int GetLineGap() const { return m_LineGap; }
    int GetSymbolGap() const { return m_SymbolGap; }
    int GetBaseline() const { return m_Baseline; }
    int GetPaddingLeft() const { return m_PaddingLeft; }
    int GetPaddingRight() const { return m_PaddingRight; }
    int GetPaddingTop() const { return m_PaddingTop; }
    int GetPaddingBottom() const { return m_PaddingBottom; }

private:
    const SFontBlockHeader* m_Block = nullptr;
    core::CNameString88 m_Name;
    core::CColor m_Color; // opaque white
    CImage* m_Image = nullptr;
    int m_PixelHeight = 0;
    int m_Space = 0;
    int m_LineGap = 0;
    int m_SymbolGap = 0;
    int m_Baseline = 0;
    int m_PaddingLeft = 0;
    int m_PaddingRight = 0;
    int m_PaddingTop = 0;
    int m_PaddingBottom = 0;
    mutable std::set<uint16_t> m_ToldMissing;
};

} // namespace kt::graphics
