#include "graphics/image/DxtDecoder.h"

#include "graphics/TextureFormat.h"
#include "graphics/image/PvrFile.h"

#include <cstring>

namespace kt::graphics {
namespace {

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Expand565(uint16_t c, int rgb[3])
{
    const int r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

uint32_t Pack(const int rgb[3], uint32_t alpha)
{
    return alpha << 24 | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

// The 16 texels of a colour block; DXT1 alone has the three-colour mode with a
// transparent fourth entry.
void DecodeColours(const uint8_t* block, bool dxt1, uint32_t out[16])
{
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    int colours[4][3];
    Expand565(c0, colours[0]);
    Expand565(c1, colours[1]);
    uint32_t alpha[4] = {255, 255, 255, 255};
    for (int k = 0; k < 3; ++k) {
        if (!dxt1 || c0 > c1) {
            colours[2][k] = (2 * colours[0][k] + colours[1][k]) / 3;
            colours[3][k] = (colours[0][k] + 2 * colours[1][k]) / 3;
        } else {
            colours[2][k] = (colours[0][k] + colours[1][k]) / 2;
            colours[3][k] = 0;
            alpha[3] = 0;
        }
    }
    const uint32_t indices = Read32(block + 4);
    for (int i = 0; i < 16; ++i) {
        const int index = (indices >> (2 * i)) & 3;
        out[i] = Pack(colours[index], alpha[index]);
    }
}

void ApplyExplicitAlpha(const uint8_t* block, uint32_t texels[16])
{
    for (int i = 0; i < 16; ++i) {
        const uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        texels[i] = (texels[i] & 0x00FFFFFF) | (nibble * 17) << 24;
    }
}

void ApplyInterpolatedAlpha(const uint8_t* block, uint32_t texels[16])
{
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t values[8] = {a0, a1};
    if (a0 > a1) {
        for (uint32_t k = 1; k < 7; ++k)
            values[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        for (uint32_t k = 1; k < 5; ++k)
            values[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        texels[i] = (texels[i] & 0x00FFFFFF) | values[(bits >> (3 * i)) & 7] << 24;
}

} // namespace

bool DecodeDxt(int formatId, const uint8_t* blocks, uint64_t size, uint32_t width, uint32_t height, uint32_t* pixels)
{
    if (!IsBlockFormat(formatId) || !blocks || !pixels || TexelDataSize(formatId, width, height) > size)
        return false;
    const size_t blockBytes = formatId == FormatDxt1 ? 8 : 16;
    const uint32_t blocksWide = (width + 3) / 4;
    const uint32_t blocksHigh = (height + 3) / 4;
    for (uint32_t by = 0; by < blocksHigh; ++by) {
        for (uint32_t bx = 0; bx < blocksWide; ++bx) {
            const uint8_t* block = blocks + (size_t(by) * blocksWide + bx) * blockBytes;
            uint32_t texels[16];
            DecodeColours(block + blockBytes - 8, formatId == FormatDxt1, texels);
            if (formatId == FormatDxt3)
                ApplyExplicitAlpha(block, texels);
            else if (formatId == FormatDxt5)
                ApplyInterpolatedAlpha(block, texels);
            // Blocks at the right and bottom edges may reach past the picture.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                    pixels[size_t(by * 4 + y) * width + bx * 4 + x] = texels[y * 4 + x];
            }
        }
    }
    return true;
}

} // namespace kt::graphics
