/*
 * Checks the text forms of numbers, booleans, points, rectangles, quads and colors, with the parts
 * of a value separated by single spaces.
 */
#include "core/text/ValueFormat.h"

#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <gtest/gtest.h>

#include <limits>

namespace kt::core {
namespace {

// Whole values print without decimals, other finite ones with exactly three, so 2 and 2.5 give "2"
// and "2.500".
TEST(ValueFormat, FloatHasThreeDecimalsUnlessWhole)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.25f, "0.250"},
        {-3.0f, "-3"},
        {2.0f, "2"},
        {2.5f, "2.500"},
        {0.0f, "0"},
        {-0.5f, "-0.500"},
        {1.0001f, "1.000"},       // a fraction below the thousandth still asks for decimals
        {3.0e9f, "3000000000"},   // beyond int: truncation must not go through an int
        {-1.0e20f, "-100000002004087734272"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToString(c.value), c.text) << c.value;
    EXPECT_EQ(FloatToString(std::numeric_limits<float>::infinity()), "inf");
}

TEST(ValueFormat, IntegersAndBools)
{
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
    EXPECT_EQ(PointToString(CPoint(-4, 17)), "-4 17");
    EXPECT_EQ(Short2ToString(-32768, 32767), "-32768 32767");
}

// Each part follows the float rule on its own, so 1 and 0.5 give "1 0.500". A quad lists x and y
// of corners 0 to 3 in order.
TEST(ValueFormat, MultiValueTypesChoosePrecisionPerValue)
{
    EXPECT_EQ(Vector2ToString(CVector2(1.0f, 0.5f)), "1 0.500");
    EXPECT_EQ(RectFToString(CRectF(1.5f, 2.0f, 640.0f, -0.125f)), "1.500 2 640 -0.125");
    CQuad quad;
    quad.Corners[0] = {0.0f, 0.0f};
    quad.Corners[1] = {10.5f, 0.0f};
    quad.Corners[2] = {10.5f, 20.0f};
    quad.Corners[3] = {-1.0f, 20.25f};
    EXPECT_EQ(QuadToString(quad), "0 0 10.500 0 10.500 20 -1 20.250");
}

// The arguments are alpha, red, green and blue, with alpha in the top byte. From 128 up it sets
// the sign bit, so 0x80FF4020 prints as a negative number; the default color, -1, is 0xFFFFFFFF.
TEST(ValueFormat, ColorIsPackedArgbAsSignedInt)
{
    EXPECT_EQ(ColorToString(CColor(0, 0, 0, 255)), "255");
    EXPECT_EQ(ColorToString(CColor(128, 255, 64, 32)), "-2130755552"); // 0x80FF4020
    EXPECT_EQ(ColorToString(CColor()), "-1");
}

} // namespace
} // namespace kt::core
