#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace kt::graphics {

// A font's glyph block: one contiguous, little-endian block, the same in memory and in
// its dump file. Header, then the glyph records in ascending code order, then the
// kerning entries grouped by glyph in glyph order.
constexpr uint32_t FontBlockMagic = 0x02544E46; // "FNT", version 2

struct SFontBlockHeader {
    uint32_t Magic;
    uint32_t Size; // the whole block in bytes
    int32_t PixelHeight;
    int32_t Space;
    int32_t LineGap;
    int32_t SymbolGap;
    int32_t Baseline;
    int32_t PaddingLeft;
    int32_t PaddingRight;
    int32_t PaddingTop;
    int32_t PaddingBottom;
    int32_t GlyphCount;
};

struct SFontGlyph {
    uint16_t Code;
    uint8_t Advance;
    uint8_t TopOffset; // of the picture below the line top
    int16_t X;         // the picture on the texture, in texels
    int16_t Y;
    int16_t Width;
    int16_t Height;
    float U1;
    float V1;
    float U2;
    float V2;
    int32_t KerningCount;
    uint32_t KerningOffset; // from the start of the block
};

// Applies when Previous is directly followed by the glyph that owns the entry.
struct SFontKerning {
    uint16_t Previous;
    int16_t Value;
};

static_assert(sizeof(SFontBlockHeader) == 48 && std::is_trivially_copyable_v<SFontBlockHeader>);
static_assert(sizeof(SFontGlyph) == 36 && std::is_trivially_copyable_v<SFontGlyph>);
static_assert(sizeof(SFontKerning) == 4 && std::is_trivially_copyable_v<SFontKerning>);

// Checks a block that came from a file before anything reads it in place: the magic,
// the size field against the bytes there are, glyph records inside the block in
// ascending code order, and every glyph's kerning entries inside the block and in
// ascending order. False with the reason in `problem`.
bool CheckFontBlock(const void* data, uint32_t size, std::string& problem);

// Room for a block of `size` bytes, zero-filled and aligned for its records.
inline std::unique_ptr<uint32_t[]> AllocateFontBlock(uint32_t size)
{
    return std::unique_ptr<uint32_t[]>(new uint32_t[(uint64_t(size) + 3) / 4]());
}

} // namespace kt::graphics
