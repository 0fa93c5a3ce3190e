/*
 * Checks how triangles and lines are cut to a clip region, both through the render state and
 * through the rectangle classifier on its own. Most tests narrow the state's region with
 * IntersectClip, hand over an array of vertices and compare the returned count, the summed area
 * and the interpolated texture coordinates with values worked out by hand. The region outlives the
 * transform it was made under, so a test turns the transform, intersects, then turns it back
 * before clipping. Vertices are overwritten in place, which is why the room in the array matters
 * as much as the count.
 */
#include "core/math/Matrix3.h"
#include "graphics/RenderState.h"
#include "graphics/VertexClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kt::graphics {
namespace {

constexpr float Pi = 3.14159265358979f;

CVertex V(float x, float y, float u = 0.0f, float v = 0.0f, uint32_t colour = 0xFF808080u)
{
    CVertex vertex;
    vertex.X = x;
    vertex.Y = y;
    vertex.U = u;
    vertex.V = v;
    vertex.Diffuse = colour;
    return vertex;
}

// A textured rectangle as the renderer builds it: (TL, TR, BL), (BL, TR, BR).
std::vector<CVertex> TexturedRect(float x, float y, float w, float h)
{
    const CVertex tl = V(x, y, 0, 0), tr = V(x + w, y, 1, 0), bl = V(x, y + h, 0, 1), br = V(x + w, y + h, 1, 1);
    return {tl, tr, bl, bl, tr, br};
}

// Sums the absolute cross products, halved, so winding does not matter: (0,0), (50,0), (0,50)
// gives |50 * 50 - 0 * 0| / 2 = 1250. Overlapping triangles would count twice, so a matching sum
// also speaks against doubled output.
float TrianglesArea(const CVertex* v, int count)
{
    float area = 0.0f;
    for (int i = 0; i + 3 <= count; i += 3)
        area += std::fabs((v[i + 1].X - v[i].X) * (v[i + 2].Y - v[i].Y) - (v[i + 2].X - v[i].X) * (v[i + 1].Y - v[i].Y)) / 2;
    return area;
}

// Clipping happens in screen pixels; these tests use an identity screen matrix and
// call ClipPolygon directly, so no half-pixel shift is involved.
class ClipTest : public ::testing::Test {
protected:
    int Clip(std::vector<CVertex>& vertices, int count)
    {
        // The result is written over the input and can be longer than it, so the array grows
        // first, while count is still the input count. ClipPolygon then changes count to the
        // output count.
        vertices.resize(static_cast<size_t>(ClippedCapacity(count)));
        State.ClipPolygon(vertices.data(), count, static_cast<int>(vertices.size()));
        // Cut back to what was produced, so that callers can loop over the whole vector without
        // meeting unused vertices.
        vertices.resize(static_cast<size_t>(count));
        return count;
    }
    CRenderState State;
};

// Quad is given as position and size, not as two corners.
struct SRectCase {
    const char* Name;
    core::CRectF Quad;
    int Expected; // -1: clipped in part
};

TEST_F(ClipTest, AxisAlignedRegionKeepsInsideDropsOutsideAndCutsTheRest)
{
    State.IntersectClip(core::CRectF(100, 100, 200, 100)); // (100..300, 100..200)
    // Touching counts differently from each side: a quad that shares edges with the region from
    // within is kept whole, while one that only meets an edge from outside, such as x 50..100
    // against a region starting at 100, is dropped.
    const SRectCase cases[] = {
        {"inside", {120, 120, 50, 50}, 6},
        {"inside touching every edge", {100, 100, 200, 100}, 6},
        {"left", {0, 120, 50, 50}, 0},
        {"left touching the edge", {50, 120, 50, 50}, 0},
        {"right", {300, 120, 40, 40}, 0},
        {"above", {120, 0, 50, 100}, 0},
        {"below", {120, 200, 50, 5}, 0},
        {"across the corner", {250, 150, 100, 100}, -1},
    };
    for (const SRectCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<CVertex> vertices = TexturedRect(c.Quad.X, c.Quad.Y, c.Quad.Width, c.Quad.Height);
        const std::vector<CVertex> original = vertices;
        const int count = Clip(vertices, 6);
        if (c.Expected >= 0) {
            EXPECT_EQ(count, c.Expected);
            // Exact comparison on purpose: a quad wholly inside must come back untouched, not
            // recomputed.
            if (c.Expected == 6) {
                for (int i = 0; i < 6; ++i) {
                    EXPECT_EQ(vertices[i].X, original[i].X);
                    EXPECT_EQ(vertices[i].U, original[i].U);
                }
            }
            continue;
        }
        // The quarter (250..300, 150..200) remains, u and v following the rectangle.
        ASSERT_GT(count, 0);
        EXPECT_EQ(count % 3, 0);
        EXPECT_NEAR(TrianglesArea(vertices.data(), count), 2500.0f, 0.5f);
        for (const CVertex& v : vertices) {
            EXPECT_GE(v.X, 250.0f - 0.01f);
            EXPECT_LE(v.X, 300.0f + 0.01f);
            EXPECT_GE(v.Y, 150.0f - 0.01f);
            EXPECT_LE(v.Y, 200.0f + 0.01f);
            // U is 0 at x = 250 and 1 at x = 350, so a cut at x = 300 must give 0.5.
            EXPECT_NEAR(v.U, (v.X - 250.0f) / 100.0f, 1e-4f);
            EXPECT_NEAR(v.V, (v.Y - 150.0f) / 100.0f, 1e-4f);
            // All corners share one colour, so interpolating along a cut edge must give that same
            // colour back.
            EXPECT_EQ(v.Diffuse, 0xFF808080u);
        }
    }
}

TEST_F(ClipTest, RegionNarrowerThanHalfAPixelHidesEverything)
{
    State.IntersectClip(core::CRectF(10.0f, 10.0f, 0.4f, 100.0f));
    std::vector<CVertex> vertices = TexturedRect(0, 0, 50, 50);
    EXPECT_EQ(Clip(vertices, 6), 0);
}

// An empty region is an existing polygon with no points, which hides everything; the test tells it
// apart from a null region.
TEST_F(ClipTest, DisjointRegionsClipEverythingUntilPopped)
{
    State.IntersectClip(core::CRectF(0, 0, 100, 100));
    State.PushAll();
    State.IntersectClip(core::CRectF(200, 200, 50, 50));
    ASSERT_NE(State.GetClipRegion(), nullptr);
    EXPECT_EQ(State.GetClipRegion()->Count(), 0);
    std::vector<CVertex> vertices = TexturedRect(10, 10, 20, 20);
    EXPECT_EQ(Clip(vertices, 6), 0);
    // A further narrowing of the empty region stays empty.
    State.IntersectClip(core::CRectF(0, 0, 100, 100));
    EXPECT_EQ(State.GetClipRegion()->Count(), 0);

    State.PopAll();
    // Built again because the clip above shrank the vector to nothing.
    vertices = TexturedRect(10, 10, 20, 20);
    EXPECT_EQ(Clip(vertices, 6), 6);
}

TEST_F(ClipTest, SameRectangleAgainLeavesTheRegionUnchanged)
{
    State.IntersectClip(core::CRectF(10.25f, 20, 100, 50));
    // A copy, since the state's own region is what the second IntersectClip works on.
    const core::CPolygon before = *State.GetClipRegion();
    State.IntersectClip(core::CRectF(10.25f, 20, 100, 50));
    const core::CPolygon& after = *State.GetClipRegion();
    ASSERT_EQ(after.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(after.GetPoint(i).X, before.GetPoint(i).X);
        EXPECT_EQ(after.GetPoint(i).Y, before.GetPoint(i).Y);
    }
}

TEST_F(ClipTest, RotatedRegionMakesFansWithinTheRegionAndTheTexture)
{
    // A square turned 45 degrees about (200, 200): the diamond |dx| + |dy| <= 100.
    const float half = 100.0f / std::sqrt(2.0f);
    CRenderState& state = State;
    state.MultiplyTransform(core::CMatrix3::RotationAround(Pi / 4, 200, 200));
    state.IntersectClip(core::CRectF(200 - half, 200 - half, 2 * half, 2 * half));
    state.MultiplyTransform(core::CMatrix3::RotationAround(-Pi / 4, 200, 200)); // back to no rotation
    ASSERT_EQ(state.GetClipRegion()->Count(), 4);

    std::vector<CVertex> vertices = TexturedRect(100, 100, 200, 200);
    int count = 6;
    vertices.resize(ClippedCapacity(6));
    state.ClipPolygon(vertices.data(), count, static_cast<int>(vertices.size()));
    // The quad's diagonal splits the diamond into two four-cornered halves, and each needs two
    // triangles, so the six input vertices cannot be enough.
    ASSERT_GT(count, 6);
    EXPECT_EQ(count % 3, 0);
    EXPECT_NEAR(TrianglesArea(vertices.data(), count), 20000.0f, 1.0f); // the diamond's area
    // The vector still has its full capacity here, so only the first count entries are results.
    for (int i = 0; i < count; ++i) {
        const CVertex& v = vertices[i];
        EXPECT_LE(std::fabs(v.X - 200) + std::fabs(v.Y - 200), 100.0f + 0.2f);
        // The diamond's tips reach the quad's edges, where U is exactly 0 or 1. There is no
        // tolerance here, so rounding must not push U outside the texture.
        EXPECT_GE(v.U, 0.0f);
        EXPECT_LE(v.U, 1.0f);
        EXPECT_NEAR(v.U, (v.X - 100.0f) / 200.0f, 1e-3f);
        EXPECT_NEAR(v.V, (v.Y - 100.0f) / 200.0f, 1e-3f);
    }
}

TEST_F(ClipTest, LinesAreCutToTheRegion)
{
    State.MultiplyTransform(core::CMatrix3::RotationAround(Pi / 6, 50, 50));
    State.IntersectClip(core::CRectF(0, 0, 100, 100)); // not axis-aligned: the full path
    State.MultiplyTransform(core::CMatrix3::RotationAround(-Pi / 6, 50, 50));
    const core::CPolygon& region = *State.GetClipRegion();
    // Turns the point back by 30 degrees, so that the tilted square can be tested as the plain
    // range 0..100, with 0.2 for rounding.
    const auto inside = [&](const CVertex& v) {
        core::CVector2 p(v.X, v.Y);
        p.Transform(core::CMatrix3::RotationAround(-Pi / 6, 50, 50));
        return p.X > -0.2f && p.X < 100.2f && p.Y > -0.2f && p.Y < 100.2f;
    };
    ASSERT_EQ(region.Count(), 4);

    // The line runs through the square's centre, so it leaves at 50 / cos 30, about 57.7, either
    // side of x = 50. One pixel further out is about 0.87 beyond the edge, well over the tolerance
    // of inside.
    std::vector<CVertex> line = {V(-500, 50), V(500, 50)};
    ASSERT_EQ(Clip(line, 2), 2);
    EXPECT_TRUE(inside(line[0]));
    EXPECT_TRUE(inside(line[1]));
    EXPECT_EQ(line[0].Y, 50.0f);
    EXPECT_LT(line[0].X, line[1].X);
    // The cut ends lie on the region's edges: moving outwards leaves it.
    EXPECT_FALSE(inside(V(line[0].X - 1, 50)));
    EXPECT_FALSE(inside(V(line[1].X + 1, 50)));

    std::vector<CVertex> away = {V(-500, -500), V(-400, -450)};
    EXPECT_EQ(Clip(away, 2), 0);
}

// Three squares turned 0, 30 and 60 degrees meet in a regular 12-gon of apothem 100.
void MakeTwelveGon(CRenderState& state)
{
    for (int step = 0; step < 3; ++step) {
        // Popping the transform drops the turn but keeps the narrowed region, so the three squares
        // add up while each angle starts afresh.
        state.PushTransform();
        state.MultiplyTransform(core::CMatrix3::RotationAround(step * Pi / 6, 0, 0));
        state.IntersectClip(core::CRectF(-100, -100, 200, 200));
        state.PopTransform();
    }
}

// A triangle whose edges each cut one corner off the 12-gon: 15 points, 13 triangles.
std::vector<CVertex> WorstTriangle()
{
    std::vector<CVertex> triangle;
    // The 12-gon's corners lie 100 / cos 15, about 103.5, from the centre, so an edge at 102 cuts
    // off one corner and misses its neighbours. Each cut replaces one point with two: 12 + 3 = 15.
    // The triangle's corners are at twice the inradius, 204.
    for (int k = 0; k < 3; ++k) {
        // Corners opposite the edge normals at 15, 135 and 255 degrees, inradius 102.
        const float angle = (15.0f + 120.0f * k + 180.0f) * Pi / 180.0f;
        triangle.push_back(V(204.0f * std::cos(angle), 204.0f * std::sin(angle), 0.5f, 0.5f));
    }
    return triangle;
}

TEST_F(ClipTest, OutputRoomCoversTheWorstCase)
{
    MakeTwelveGon(State);
    ASSERT_EQ(State.GetClipRegion()->Count(), 12);

    std::vector<CVertex> one = WorstTriangle();
    // A fan over 15 points has 13 triangles, hence 39 vertices: the capacity is reached exactly.
    EXPECT_EQ(Clip(one, 3), ClippedCapacity(3));
    EXPECT_EQ(ClippedCapacity(3), 39);

    // Four such triangles: 156 vertices, far past the 64 a draw call once had room for.
    std::vector<CVertex> four;
    for (int i = 0; i < 4; ++i) {
        const std::vector<CVertex> t = WorstTriangle();
        four.insert(four.end(), t.begin(), t.end());
    }
    EXPECT_EQ(Clip(four, 12), ClippedCapacity(12));
    EXPECT_EQ(ClippedCapacity(12), 156);
    for (const CVertex& v : four)
        EXPECT_LE(std::hypot(v.X, v.Y), 100.0f / std::cos(Pi / 12) + 0.2f);
}

TEST_F(ClipTest, TooLittleRoomStopsAtTheArrayEnd)
{
    MakeTwelveGon(State);
    std::vector<CVertex> four;
    for (int i = 0; i < 4; ++i) {
        const std::vector<CVertex> t = WorstTriangle();
        four.insert(four.end(), t.begin(), t.end());
    }
    // Keeps the 12 input vertices and leaves room for 64, where the full result needs 156. As 64
    // is not a multiple of 3, the output must also end on a whole triangle.
    four.resize(64);
    int count = 12;
    State.ClipPolygon(four.data(), count, 64); // ASan would see a write past 64
    EXPECT_LE(count, 64);
    EXPECT_EQ(count % 3, 0);
}

TEST_F(ClipTest, RegionOverTwelvePointsKeepsTheOuterRegion)
{
    MakeTwelveGon(State);
    State.PushTransform();
    // At 15 degrees each side of the square faces a corner of the 12-gon and would cut it off,
    // turning 4 points into 8.
    State.MultiplyTransform(core::CMatrix3::RotationAround(Pi / 12, 0, 0));
    State.IntersectClip(core::CRectF(-100, -100, 200, 200)); // would need 16 points
    State.PopTransform();
    EXPECT_EQ(State.GetClipRegion()->Count(), 12);
}

TEST_F(ClipTest, DegenerateTrianglesAreDropped)
{
    State.MultiplyTransform(core::CMatrix3::RotationAround(0.3f, 0, 0));
    State.IntersectClip(core::CRectF(0, 0, 100, 100));
    State.MultiplyTransform(core::CMatrix3::RotationAround(-0.3f, 0, 0));
    // The three points lie on one line inside the turned region, so they are dropped for having no
    // area, not for being outside.
    std::vector<CVertex> vertices = {V(10, 10, 0, 0), V(20, 20, 1, 0), V(30, 30, 1, 1)};
    EXPECT_EQ(Clip(vertices, 3), 0);
}

TEST(VertexClipperTest, ClassifiesAgainstRectangles)
{
    core::CPolygon square;
    const core::CVector2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    square.Assign(corners, 4);
    // Points on the border count as inside.
    const CVertex inside[2] = {V(0, 0), V(10, 10)};
    const CVertex across[2] = {V(-5, 5), V(5, 5)};
    // The x range spans the square, but the smallest y equals its bottom edge, which is enough for
    // Outside.
    const CVertex below[2] = {V(-5, 10), V(50, 12)};
    EXPECT_EQ(ClassifyAgainstRectangle(square, inside, 2), ERectClip::Inside);
    EXPECT_EQ(ClassifyAgainstRectangle(square, across, 2), ERectClip::Partial);
    EXPECT_EQ(ClassifyAgainstRectangle(square, below, 2), ERectClip::Outside);

    core::CPolygon tilted;
    const core::CVector2 slanted[4] = {{0, 0}, {10, 1}, {10, 11}, {0, 10}};
    tilted.Assign(slanted, 4);
    EXPECT_EQ(ClassifyAgainstRectangle(tilted, inside, 2), ERectClip::NotRectangle);
}

} // namespace
} // namespace kt::graphics
