/*
 * Checks how CalculateAspect fits a 1024 x 768 logical screen into a real one, with and without
 * bars, and that sizes of zero give a scale of 1.
 */
#include "graphics/ScreenFit.h"

#include <gtest/gtest.h>

namespace kt::graphics {
namespace {

struct SAspectCase {
    const char* Name;
    int Screen[2];
    bool Keep;
    float Scale[2];
    float Offset[2];
};

TEST(ScreenFitTest, FitsTheLogicalScreen)
{
    // For 1025 x 600 the scale is 600 / 768 = 0.78125, the picture 800 wide, and each bar (1025 -
    // 800) / 2 = 112.5, not rounded. At 1025 x 769 the shapes are so close that each axis gets its
    // own scale and no bar appears.
    const SAspectCase cases[] = {
        {"wide, kept", {1920, 1080}, true, {1.40625f, 1.40625f}, {240, 0}},
        {"wide, stretched", {1920, 1080}, false, {1.875f, 1.40625f}, {0, 0}},
        {"tall, kept", {1024, 1024}, true, {1, 1}, {0, 128}},
        {"odd bar width keeps the half", {1025, 600}, true, {0.78125f, 0.78125f}, {112.5f, 0}},
        {"same size", {1024, 768}, true, {1, 1}, {0, 0}},
        {"no width", {0, 768}, true, {1, 1}, {0, 0}},
        {"no height", {1024, 0}, true, {1, 1}, {0, 0}},
        {"ratio within 0.001", {1025, 769}, true, {1025.0f / 1024, 769.0f / 768}, {0, 0}},
        {"half size", {512, 384}, true, {0.5f, 0.5f}, {0, 0}},
    };
    for (const SAspectCase& c : cases) {
        SCOPED_TRACE(c.Name);
        core::CVector2 scale, offset;
        CalculateAspect(scale, offset, 1024, 768, c.Screen[0], c.Screen[1], c.Keep);
        EXPECT_FLOAT_EQ(scale.X, c.Scale[0]);
        EXPECT_FLOAT_EQ(scale.Y, c.Scale[1]);
        EXPECT_FLOAT_EQ(offset.X, c.Offset[0]);
        EXPECT_FLOAT_EQ(offset.Y, c.Offset[1]);
    }
}

TEST(ScreenFitTest, EmptySourceScalesNothing)
{
    core::CVector2 scale, offset;
    // One zero side is enough for both scales to be 1.
    CalculateAspect(scale, offset, 0, 768, 1920, 1080, true);
    EXPECT_EQ(scale.X, 1.0f);
    EXPECT_EQ(scale.Y, 1.0f);
    CalculateAspect(scale, offset, 0, 0, 1920, 1080, false);
    EXPECT_EQ(scale.X, 1.0f);
}

} // namespace
} // namespace kt::graphics
