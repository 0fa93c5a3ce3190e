/*
 * Checks matrices, quads, plane geometry and scalar helpers against results that can be worked out
 * by hand. Points are row vectors, so in a product the left matrix acts first, and the quad tests
 * use the same matrices to mirror a shape. Rounded results are compared with a small tolerance,
 * while exact ones use plain equality. Several cases cover input without a proper answer, such as
 * a singular matrix, a flat quad, parallel lines or NaN, where the outcome must still be defined.
 */
#include "core/math/Geometry.h"
#include "core/math/Matrix3.h"
#include "core/math/Quad.h"
#include "core/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kt::core;

namespace {

constexpr float kPi = 3.14159265f;

// The tolerance absorbs rounding from sines, cosines and divisions, which seldom give whole
// numbers exactly.
void ExpectNear(const CVector2& actual, float x, float y, const char* what = "")
{
    EXPECT_NEAR(actual.X, x, 1e-4f) << what;
    EXPECT_NEAR(actual.Y, y, 1e-4f) << what;
}

} // namespace

TEST(Matrix3, RowVectorTransforms)
{
    // Seen from the centre (1, 1) the point is (1, 0); a quarter turn makes that (0, 1), and
    // adding the centre back gives (1, 2).
    ExpectNear(CVector2(2, 1).Transformed(CMatrix3::RotationAround(kPi / 2, 1, 1)), 1, 2);
    ExpectNear(CVector2(1, 0).Transformed(CMatrix3::Rotation(kPi / 2)), 0, 1);
    ExpectNear(CVector2(2, 3).Transformed(CMatrix3::Translation(10, 20)), 12, 23);

    // Scale then translate: the left factor applies first.
    CMatrix3 m = CMatrix3::Scale(2, 3);
    // (1, 1) scales to (2, 3) and then moves to (3, 4). The opposite order would give (4, 6).
    m *= CMatrix3::Translation(1, 1);
    CVector2 v(1, 1);
    v.Transform(m);
    ExpectNear(v, 3, 4);
}

TEST(Matrix3, InvertedUndoesTheTransform)
{
    const CMatrix3 m = CMatrix3::Multiply(CMatrix3::Multiply(CMatrix3::Scale(2, 0.5f), CMatrix3::Rotation(0.7f)),
                                          CMatrix3::Translation(-30, 12));
    const CMatrix3 product = CMatrix3::Multiply(m, m.Inverted());
    // The loop steps through nine floats starting at m00, so the matrix elements must stay next to
    // each other in memory.
    const float* p = &product.m00;
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(p[i], identity[i], 1e-5f) << i;

    // A zero scale cannot be undone, so the inverse falls back to identity: m11 is 1, not the 1/4
    // that inverting the scale of 4 would give.
    const CMatrix3 singular = CMatrix3::Scale(0, 4).Inverted();
    EXPECT_EQ(singular.m00, 1.0f);
    EXPECT_EQ(singular.m11, 1.0f);
    EXPECT_EQ(singular.m20, 0.0f);
}

TEST(Matrix3, ElementWiseOperations)
{
    const CMatrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // This comes to -a minus the identity, which a default matrix is: m00 is -1 - 1 = -2, and m12
    // is -6 - 0 = -6.
    const CMatrix3 sum = a + (-a) * 2.0f - CMatrix3();
    EXPECT_EQ(sum.m00, -2.0f);
    EXPECT_EQ(sum.m12, -6.0f);
    CMatrix3 halved = a;
    halved /= 2.0f;
    EXPECT_EQ(halved.m22, 4.5f);
}

TEST(Quad, CornersAndContainment)
{
    // Corners run around the shape: (0, 0), (10, 0), (10, 10), (0, 10).
    const CQuad q(0, 0, 10, 10);
    ExpectNear(q.Corners[1], 10, 0);
    ExpectNear(q.Corners[3], 0, 10);
    struct Case {
        float x, y;
        bool inside;
    };
    // Points exactly on an edge or corner count as outside, unlike the bounding box test, which
    // includes its left and top sides.
    const Case cases[] = {
        {5, 5, true}, {0.5f, 9.5f, true}, {0, 5, false}, {10, 5, false}, {5, 10, false}, {5, 0, false},
        {0, 0, false}, {11, 5, false}, {-1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(q.ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The winding does not matter.
    const CQuad mirrored = q.Transformed(CMatrix3::Scale(-1, 1));
    EXPECT_TRUE(mirrored.ContainsPoint(-5, 5));
    EXPECT_FALSE(mirrored.ContainsPoint(5, 5));
    EXPECT_FALSE(CQuad().ContainsPoint(0, 0));
}

TEST(Quad, BoundingRectOfATurnedQuadIsHalfOpen)
{
    // A diamond: its box is wider than any of its edges.
    CQuad q;
    q.Corners[0] = CVector2(5, 0);
    q.Corners[1] = CVector2(10, 5);
    q.Corners[2] = CVector2(5, 10);
    q.Corners[3] = CVector2(0, 5);
    const CRectF box = q.GetBoundingRect();
    EXPECT_EQ(box.X, 0.0f);
    EXPECT_EQ(box.Y, 0.0f);
    EXPECT_EQ(box.Width, 10.0f);
    EXPECT_EQ(box.Height, 10.0f);
    // (0, 0) lies in the box but outside the diamond itself. The left and top sides belong to the
    // box; x = 10 and y = 10 do not.
    EXPECT_TRUE(q.BoundingRectContains(0, 0));
    EXPECT_TRUE(q.BoundingRectContains(9.5f, 9.5f));
    EXPECT_FALSE(q.BoundingRectContains(10, 5));
    EXPECT_FALSE(q.BoundingRectContains(5, 10));
    EXPECT_FALSE(q.BoundingRectContains(-0.5f, 5));
}

TEST(Quad, OffsetAndTranslate)
{
    CQuad q(CRectF(1, 2, 3, 4));
    // Translate returns a moved copy and Offset changes the quad itself. Corner 2 starts at (4,
    // 6), so the copy has (14, 16), and the later offset gives (3, 4).
    const CQuad moved = q.Translate(CVector2(10, 10));
    ExpectNear(q.Corners[0], 1, 2);
    ExpectNear(moved.Corners[2], 14, 16);
    q.Offset(CVector2(-1, -2));
    ExpectNear(q.Corners[2], 3, 4);
}

TEST(Quad, UnitCoordinates)
{
    // Centred on the origin, where the point-to-unit formula is exact.
    const CQuad centred(-10, -10, 20, 20);
    ExpectNear(centred.PointToUnitCoords(CVector2(0, 0)), 0.5f, 0.5f);
    // (-5 + 10) / 20 is 0.25 and (5 + 10) / 20 is 0.75.
    ExpectNear(centred.PointToUnitCoords(CVector2(-5, 5)), 0.25f, 0.75f);
    ExpectNear(centred.PointToUnitCoords(CVector2(100, -100)), 1, 0); // clamped

    const CQuad q(0, 0, 10, 20);
    ExpectNear(q.UnitCoordsToPoint(CVector2(0.5f, 0.5f)), 5, 10);
    ExpectNear(q.UnitCoordsToPoint(CVector2(0, 0)), 0, 0);
    ExpectNear(q.UnitCoordsToPoint(CVector2(1, 1)), 10, 20);

    // A degenerate quad yields numbers in range, never NaN.
    const CVector2 flat = CQuad(5, 5, 0, 0).PointToUnitCoords(CVector2(5, 5));
    EXPECT_FALSE(std::isnan(flat.X));
    EXPECT_FALSE(std::isnan(flat.Y));
}

TEST(PlaneGeometry, LineIntersection)
{
    CVector2 out(7, 7);
    EXPECT_FALSE(LineIntersection({0, 0}, {10, 0}, {0, 5}, {10, 5}, out));
    ExpectNear(out, 7, 7, "parallel lines leave the output untouched");

    EXPECT_TRUE(LineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}, out));
    ExpectNear(out, 5, 5);
    // Lines meet outside the segments.
    EXPECT_TRUE(LineIntersection({0, 0}, {1, 1}, {0, 10}, {1, 9}, out));
    ExpectNear(out, 5, 5);
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {1, 1}, {0, 10}, {1, 9}, out));
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}, out));
    EXPECT_FALSE(IsBetween({10, 10}, {0, 0}, {10, 10}));
}

TEST(PlaneGeometry, ProjectionAndClosestPoint)
{
    ExpectNear(ProjectPointOnLine({3, 0}, {3, 10}, {8, 4}), 3, 4, "vertical");
    ExpectNear(ProjectPointOnLine({0, 2}, {10, 2}, {8, 4}), 8, 2, "horizontal");
    ExpectNear(ProjectPointOnLine({0, 0}, {10, 10}, {0, 10}), 5, 5, "diagonal");
    // From (0, 1) along (1, 2), the offset (5, -1) projects to (5 - 2) / 5 = 0.6, which gives
    // (0.6, 1 + 1.2).
    ExpectNear(ProjectPointOnLine({0, 1}, {1, 3}, {5, 0}), 0.6f, 2.2f, "slope 2");

    ExpectNear(ClosestPointOnSegment({0, 0}, {10, 10}, {0, 10}), 5, 5);
    // (20, 30) projects to 500 / 200 = 2.5 lengths along the segment, so the end point is
    // returned. The next point projects to -0.6 and gives the start.
    ExpectNear(ClosestPointOnSegment({0, 0}, {10, 10}, {20, 30}), 10, 10);
    ExpectNear(ClosestPointOnSegment({0, 0}, {10, 10}, {-3, -9}), 0, 0);
}

TEST(PlaneGeometry, BezierPoint)
{
    const CVector2 start(0, 0), end(10, 0), c1(0, 10), c2(10, 10);
    ExpectNear(BezierPoint(start, end, c1, c2, 0), 0, 0);
    ExpectNear(BezierPoint(start, end, c1, c2, 1), 10, 0);
    // At the middle the weights are 1/8, 3/8, 3/8 and 1/8, so y is 3/8 * 10 + 3/8 * 10 = 7.5.
    ExpectNear(BezierPoint(start, end, c1, c2, 0.5f), 5, 7.5f);
}

TEST(PlaneGeometry, VectorAngle)
{
    struct Case {
        CVector2 a, b, c;
        bool valid;
        float angle;
    };
    // The angle is measured at a, from b to c. A side of length 0.0005 or 0 has no usable
    // direction, so those cases return false.
    const Case cases[] = {
        // A counter-clockwise turn (in y-up terms) comes out negative.
        {{0, 0}, {1, 0}, {0, 1}, true, -kPi / 2},
        {{0, 0}, {1, 0}, {0, -1}, true, kPi / 2},
        {{1, 1}, {2, 1}, {3, 1}, true, 0},
        {{0, 0}, {1, 0}, {-2, 0}, true, kPi},
        {{0, 0}, {0.0005f, 0}, {0, 1}, false, 0},
        {{0, 0}, {1, 0}, {0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // The invalid cases expect 0, so starting at 99 shows that the output is written even when
        // the call returns false.
        float angle = 99;
        EXPECT_EQ(VectorAngle(c.a, c.b, c.c, angle), c.valid);
        EXPECT_NEAR(std::fabs(angle), std::fabs(c.angle), 1e-3f);
        if (c.angle != 0 && std::fabs(c.angle) < 3) { // at 0 and pi the sign is noise
            EXPECT_EQ(angle < 0, c.angle < 0) << c.c.X << "," << c.c.Y;
        }
    }
}

TEST(Scalars, ClampOrdersItsBounds)
{
    // The bounds are passed as 10 and 1 on purpose: the smaller one must act as the lower limit
    // whichever comes first.
    EXPECT_EQ(Clamp(5u, 10u, 1u), 5u);
    EXPECT_EQ(Clamp(50u, 10u, 1u), 10u);
    EXPECT_EQ(Clamp(0u, 10u, 1u), 1u);
    EXPECT_EQ(Clamp(2.5f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(Clamp(-2.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    // NaN compares false with everything, yet it must come out as the lower bound and not pass
    // through.
    EXPECT_EQ(Clamp(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(Acos(0.0f), kPi / 2, 1e-6f);
}
