#include "graphics/image/BoxDownscale.h"
#include "graphics/image/DxtDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kt::graphics {
namespace {

using misc::imagelib::BoxDownscale;

TEST(BoxDownscaleTest, EachChannelIsTheTruncatedBlockAverage)
{
    // 4 x 2 into 2 x 1: blocks of 2 x 2.
    const std::vector<uint32_t> source = {0x00000000, 0xFF0A1420, 0x10203040, 0x01020304,
                                          0x03010101, 0xFF0B1521, 0x10203040, 0x01020304};
    std::vector<uint32_t> destination(2, 0xDEADBEEF);
    BoxDownscale(source.data(), 4, 2, destination.data(), 2, 1);
    EXPECT_EQ(destination[0], 0x80050A10u); // alpha (0+255+3+255)/4 = 128, blue (0+32+1+33)/4 = 16
    EXPECT_EQ(destination[1], 0x08111922u);
}

TEST(BoxDownscaleTest, UnevenRatiosAndGrowingStayInsideTheSource)
{
    std::vector<uint32_t> source(9);
    for (uint32_t i = 0; i < 9; ++i)
        source[i] = i * 0x01010101;
    // 3 x 3 into 2 x 2: ratio 1.5, one-pixel blocks at rows and columns 0 and 1.
    std::vector<uint32_t> destination(4);
    BoxDownscale(source.data(), 3, 3, destination.data(), 2, 2);
    EXPECT_EQ(destination, (std::vector<uint32_t>{0, 0x01010101, 0x03030303, 0x04040404}));
    // Growing takes one source pixel per destination pixel instead of dividing by zero.
    std::vector<uint32_t> grown(36, 0xDEADBEEF);
    BoxDownscale(source.data(), 3, 3, grown.data(), 6, 6);
    EXPECT_EQ(grown[0], 0u);
    EXPECT_EQ(grown[35], 0x08080808u);
    EXPECT_EQ(grown[6 * 2 + 2], 0x04040404u);
    // A whole wide source into one pixel.
    std::vector<uint32_t> wide(8192 * 4, 0xFFFFFFFF);
    uint32_t one = 0;
    BoxDownscale(wide.data(), 8192, 4, &one, 1, 1);
    EXPECT_EQ(one, 0xFFFFFFFFu);
    // Empty sides change nothing.
    uint32_t untouched = 7;
    BoxDownscale(source.data(), 3, 3, &untouched, 0, 1);
    BoxDownscale(source.data(), 0, 3, &untouched, 1, 1);
    EXPECT_EQ(untouched, 7u);
}

std::vector<uint8_t> Block(std::initializer_list<uint8_t> bytes)
{
    return std::vector<uint8_t>(bytes);
}

TEST(DxtDecoderTest, BlocksDecodeToTheirPaletteEntries)
{
    // DXT1, four colours: white and black, indices 0,1,2,3 in the first row.
    const std::vector<uint8_t> four = Block({0xFF, 0xFF, 0x00, 0x00, 0xE4, 0, 0, 0});
    std::vector<uint32_t> pixels(16);
    ASSERT_TRUE(DecodeDxt(11, four.data(), four.size(), 4, 4, pixels.data()));
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFF000000u);
    EXPECT_EQ(pixels[2], 0xFFAAAAAAu);
    EXPECT_EQ(pixels[3], 0xFF555555u);
    EXPECT_EQ(pixels[4], 0xFFFFFFFFu);
    // DXT1, three colours (c0 <= c1): index 3 is transparent black.
    const std::vector<uint8_t> three = Block({0x00, 0x00, 0x1F, 0x00, 0xE4, 0, 0, 0});
    ASSERT_TRUE(DecodeDxt(11, three.data(), three.size(), 4, 4, pixels.data()));
    EXPECT_EQ(pixels[1], 0xFF0000FFu);
    EXPECT_EQ(pixels[2], 0xFF00007Fu);
    EXPECT_EQ(pixels[3], 0x00000000u);
    // DXT3: explicit 4-bit alpha, then a colour block that always has four colours.
    const std::vector<uint8_t> dxt3 =
        Block({0x0F, 0xF8, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0x00, 0x00, 0, 0, 0});
    ASSERT_TRUE(DecodeDxt(13, dxt3.data(), dxt3.size(), 4, 4, pixels.data()));
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0x00FF0000u);
    EXPECT_EQ(pixels[2], 0x88FF0000u);
    // DXT5: alpha 255 and 0 with six steps between; indices 0, 1, 2, 7.
    const std::vector<uint8_t> dxt5 =
        Block({255, 0, 0x88, 0x0E, 0, 0, 0, 0, 0xE0, 0x07, 0x00, 0x00, 0x00, 0, 0, 0});
    ASSERT_TRUE(DecodeDxt(15, dxt5.data(), dxt5.size(), 4, 4, pixels.data()));
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    EXPECT_EQ(pixels[1], 0x0000FF00u);
    EXPECT_EQ(pixels[2], 0xDA00FF00u); // (6 * 255 + 0) / 7
    EXPECT_EQ(pixels[3], 0x2400FF00u); // (1 * 255) / 7
}

TEST(DxtDecoderTest, EdgeBlocksAreClippedAndShortDataRefused)
{
    // 6 x 5 needs 2 x 2 blocks; each block is one flat colour.
    std::vector<uint8_t> blocks;
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (uint16_t colour : colours) {
        const uint8_t block[8] = {uint8_t(colour), uint8_t(colour >> 8), 0, 0, 0, 0, 0, 0};
        blocks.insert(blocks.end(), block, block + 8);
    }
    std::vector<uint32_t> pixels(6 * 5 + 1, 0x12345678);
    ASSERT_TRUE(DecodeDxt(11, blocks.data(), blocks.size(), 6, 5, pixels.data()));
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[5], 0xFF00FF00u);
    EXPECT_EQ(pixels[4 * 6], 0xFF0000FFu);
    EXPECT_EQ(pixels[4 * 6 + 5], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[30], 0x12345678u); // nothing written past the picture
    EXPECT_FALSE(DecodeDxt(11, blocks.data(), blocks.size() - 1, 6, 5, pixels.data()));
    EXPECT_FALSE(DecodeDxt(1, blocks.data(), blocks.size(), 2, 2, pixels.data()));
}

} // namespace
} // namespace kt::graphics
