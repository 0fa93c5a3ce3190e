/*
 * Checks that colours pack into ARGB numbers and back, multiply channel by channel and clamp to 0
 * to 255. Channels can hold values outside that range until they are clamped.
 */
#include "core/math/Color.h"

#include <gtest/gtest.h>

using namespace kt::core;

TEST(Color, PackAndUnpack)
{
    const CColor c(0x80FF4020u);
    EXPECT_EQ(c.A, 128);
    EXPECT_EQ(c.R, 255);
    EXPECT_EQ(c.G, 64);
    EXPECT_EQ(c.B, 32);
    EXPECT_EQ(c.ToArgb(), 0x80FF4020u);
    EXPECT_EQ(CColor(128, 255, 64, 32), c);
    EXPECT_EQ(CColor().ToArgb(), 0xFFFFFFFFu);
    EXPECT_TRUE(CColor().IsOpaqueWhite());
    EXPECT_FALSE(CColor(254, 255, 255, 255).IsOpaqueWhite());
}

TEST(Color, Multiplied)
{
    struct Case {
        CColor a, b, expected;
    };
    // Channels multiply as fractions of 255: 128 * 128 / 255 is about 64.25, giving 64.
    const Case cases[] = {
        {{255, 128, 0, 255}, {128, 128, 128, 128}, {128, 64, 0, 128}},
        {{255, 255, 255, 255}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{255, 1000, -5, 255}, {255, 255, 255, 255}, {255, 255, 0, 255}}, // out of range: clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Multiplied(c.b), c.expected) << std::hex << c.a.ToArgb();
}

TEST(Color, ClampLimitsEachChannel)
{
    CColor c(300, -1, 255, 0);
    c.Clamp();
    EXPECT_EQ(c, CColor(255, 0, 255, 0));
}
