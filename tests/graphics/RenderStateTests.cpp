#include "core/math/Matrix3.h"
#include "graphics/RenderState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kt::graphics {
namespace {

const core::CColor White(0xFFFFFFFFu);
const core::CColor Red(0xFFFF0000u);
const core::CColor Green(0xFF00FF00u);

TEST(RenderStateTest, ResetGivesEachStackItsBaseEntry)
{
    CRenderState state;
    state.SetColor(Red);
    state.SetBlendMode(BlendAdditive);
    state.MultiplyTransform(core::CMatrix3::Translation(5, 5));
    state.IntersectClip(core::CRectF(0, 0, 10, 10));
    state.Reset();
    EXPECT_EQ(state.GetColor(), White);
    EXPECT_EQ(state.GetBlendMode(), BlendNormal);
    EXPECT_EQ(state.GetTransform().m20, 0.0f);
    EXPECT_EQ(state.GetPixelShader(), nullptr);
    EXPECT_EQ(state.GetClipRegion(), nullptr);
}

// The stacks hold 32 entries. A push past that is refused but counted, so the pops
// that match it leave the outer levels' entries alone; a pop at the base is refused.
TEST(RenderStateTest, StacksAreBoundedAndStayBalanced)
{
    CRenderState state;
    for (int i = 0; i < 31; ++i)
        state.PushColor(); // entries 0..31: full
    state.SetColor(Red);
    state.PushColor(); // refused
    state.SetColor(Green);
    state.PopColor(); // matches the refused push
    EXPECT_EQ(state.GetColor(), Green);
    state.PopColor();
    EXPECT_EQ(state.GetColor(), White);
    for (int i = 0; i < 40; ++i)
        state.PopColor(); // down to the base, then refused
    EXPECT_EQ(state.GetColor(), White);
    state.SetColor(Red);
    EXPECT_EQ(state.GetColor(), Red);
}

TEST(RenderStateTest, PushAllTakesTheClipStackOnlyWhenItHasARegion)
{
    CRenderState state;
    state.PushAll(); // no region yet: the clip stack stays empty
    state.IntersectClip(core::CRectF(0, 0, 10, 10));
    state.SetColor(Red);
    state.PopAll(); // the region set inside goes with it
    EXPECT_EQ(state.GetClipRegion(), nullptr);
    EXPECT_EQ(state.GetColor(), White);

    const auto left = [&state] {
        const core::CPolygon& region = *state.GetClipRegion();
        float x = region.GetPoint(0).X;
        for (int i = 1; i < region.Count(); ++i)
            x = std::min(x, region.GetPoint(i).X);
        return x;
    };
    state.IntersectClip(core::CRectF(0, 0, 100, 100));
    state.PushAll();
    state.IntersectClip(core::CRectF(50, 50, 100, 100));
    EXPECT_EQ(left(), 50.0f);
    state.PopAll();
    EXPECT_EQ(left(), 0.0f);
}

TEST(RenderStateTest, TransformAppliesTheGivenMatrixFirstThenTheScreenThenHalfAPixel)
{
    CRenderState state;
    state.SetScreenMatrix(core::CVector2(2, 3), core::CVector2(100, 10));
    state.MultiplyTransform(core::CMatrix3::Translation(1, 1));
    state.MultiplyTransform(core::CMatrix3::Scale(10, 10)); // applies before the translation
    CVertex vertices[2];
    vertices[0].X = 1;
    vertices[0].Y = 2;
    int count = 1;
    state.TransformVertices(vertices, count, 2, false);
    ASSERT_EQ(count, 1);
    // (1, 2) -> scale (10, 20) -> translate (11, 21) -> screen (122, 73) -> centres.
    EXPECT_FLOAT_EQ(vertices[0].X, 121.5f);
    EXPECT_FLOAT_EQ(vertices[0].Y, 72.5f);
}

TEST(RenderStateTest, ClipRegionIsInScreenPixels)
{
    CRenderState state;
    state.SetScreenMatrix(core::CVector2(0.5f, 0.5f), core::CVector2(240, 0));
    state.IntersectClip(core::CRectF(0, 0, 1024, 768));
    const core::CPolygon& region = *state.GetClipRegion();
    EXPECT_FLOAT_EQ(region.GetPoint(0).X, 240.0f);
    EXPECT_FLOAT_EQ(region.GetPoint(2).X, 752.0f);
    EXPECT_FLOAT_EQ(region.GetPoint(2).Y, 384.0f);
}

} // namespace
} // namespace kt::graphics
