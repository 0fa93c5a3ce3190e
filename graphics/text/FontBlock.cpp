/*
 * Decides whether raw bytes can be used in place as a glyph block. The checks run from the front:
 * later ones rely on those before them, and the first that fails ends the walk with its reason in
 * the problem text, which is left untouched on success.
 */
#include "graphics/text/FontBlock.h"

#include "core/io/ByteReader.h"

namespace kt::graphics {

namespace {

std::string At(const char* what, uint64_t index)
{
    return std::string(what) + " " + std::to_string(index);
}

} // namespace

bool CheckFontBlock(const void* data, uint32_t size, std::string& problem)
{
    const core::CByteReader reader(data, size);
    SFontBlockHeader header;
    if (!reader.Read(0, header)) {
        problem = "shorter than its header";
        return false;
    }
    if (header.Magic != FontBlockMagic) {
        problem = "wrong magic or version";
        return false;
    }
    if (header.Size != size) {
        problem = "size field " + std::to_string(header.Size) + " for " + std::to_string(size) + " bytes";
        return false;
    }
    // Worked in 64 bits, so a huge count cannot wrap around and seem to fit; two glyphs end at 48
    // + 2 * 36 = 120.
    const uint64_t glyphsEnd = sizeof(SFontBlockHeader) + uint64_t(sizeof(SFontGlyph)) * uint32_t(header.GlyphCount);
    if (header.GlyphCount < 0 || glyphsEnd > size) {
        problem = "glyph count " + std::to_string(header.GlyphCount) + " does not fit the block";
        return false;
    }
    // Starting at -1 lets code 0 come first; an equal code fails too, so duplicates are refused.
    int32_t previousCode = -1;
    for (int32_t i = 0; i < header.GlyphCount; ++i) {
        SFontGlyph glyph;
        reader.Read(sizeof(SFontBlockHeader) + uint64_t(sizeof(SFontGlyph)) * i, glyph);
        if (glyph.Code <= previousCode) {
            problem = At("glyph codes out of order at glyph", i);
            return false;
        }
        previousCode = glyph.Code;
        // The offset of a glyph without kerning is not looked at.
        if (glyph.KerningCount == 0)
            continue;
        const uint64_t length = uint64_t(sizeof(SFontKerning)) * uint32_t(glyph.KerningCount);
        // Entries must start behind the glyph records and on a multiple of 2.
        if (glyph.KerningCount < 0 || glyph.KerningOffset < glyphsEnd || glyph.KerningOffset % alignof(SFontKerning) != 0 ||
            !reader.Contains(glyph.KerningOffset, length)) {
            problem = At("kerning entries outside the block at glyph", i);
            return false;
        }
        int32_t previous = -1;
        for (int32_t k = 0; k < glyph.KerningCount; ++k) {
            const auto entry = reader.Get<SFontKerning>(glyph.KerningOffset + uint64_t(sizeof(SFontKerning)) * k);
            if (entry.Previous <= previous) {
                problem = At("kerning entries out of order at glyph", i);
                return false;
            }
            previous = entry.Previous;
        }
    }
    return true;
}

} // namespace kt::graphics
