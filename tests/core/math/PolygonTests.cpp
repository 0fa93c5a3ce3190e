/*
 * Checks convex polygon clipping and the limits of the polygon container. The clip cases run
 * against one square built in both windings, and results are compared as unordered sets, so the
 * order of the output corners is left free.
 */
#include "core/math/Polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kt::core {
namespace {

CPolygon Square(float x0, float y0, float x1, float y1, bool clockwiseOnScreen)
{
    // Screen y grows downwards, so right first and then down is clockwise; the second list visits
    // the same corners the other way round.
    const CVector2 forward[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const CVector2 backward[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    CPolygon polygon;
    polygon.Assign(clockwiseOnScreen ? forward : backward, 4);
    return polygon;
}

bool Contains(const std::vector<CVector2>& points, const CVector2& p)
{
    return std::any_of(points.begin(), points.end(), [&](const CVector2& q) {
        return std::abs(q.X - p.X) < 1e-4f && std::abs(q.Y - p.Y) < 1e-4f;
    });
}

struct SClipCase {
    const char* Name;
    std::vector<CVector2> Subject;
    std::vector<CVector2> Expected; // as a set
};

TEST(PolygonTest, ClipsAgainstEitherWinding)
{
    // In the last case the slanted edge x + y = 20 meets the square's sides at (15, 5) and (5,
    // 15).
    const SClipCase cases[] = {
        {"overlap", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 5}, {10, 5}, {10, 10}, {5, 10}}},
        {"inside", {{6, 6}, {8, 6}, {7, 9}}, {{6, 6}, {8, 6}, {7, 9}}},
        {"outside", {{20, 20}, {30, 20}, {30, 30}}, {}},
        {"one point", {{7, 7}}, {}},
        {"triangle over a corner", {{0, 0}, {20, 0}, {0, 20}}, {{5, 5}, {15, 5}, {5, 15}}},
    };
    for (bool winding : {true, false}) {
        const CPolygon clip = Square(5, 5, 15, 15, winding);
        for (const SClipCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (winding ? " clockwise" : " anticlockwise"));
            CVector2 out[16];
            const int count = ClipConvexPolygon(c.Subject.data(), static_cast<int>(c.Subject.size()), clip, out, 16);
            const std::vector<CVector2> result(out, out + count);
            ASSERT_EQ(count, static_cast<int>(c.Expected.size()));
            for (const CVector2& p : c.Expected)
                EXPECT_TRUE(Contains(result, p)) << p.X << "," << p.Y;
        }
    }
}

TEST(PolygonTest, RefusesWhatItCannotHold)
{
    CPolygon polygon;
    for (int i = 0; i < CPolygon::MaxPoints; ++i)
        EXPECT_TRUE(polygon.Add(CVector2(static_cast<float>(i), 0)));
    EXPECT_FALSE(polygon.Add(CVector2(99, 99)));
    EXPECT_EQ(polygon.Count(), CPolygon::MaxPoints);

    // The polygon is full here, so the count of 0 shows that a refused Assign empties it instead
    // of keeping the old points.
    const CVector2 many[13] = {};
    EXPECT_FALSE(polygon.Assign(many, 13));
    EXPECT_EQ(polygon.Count(), 0);

    // Output room below the worst case is refused rather than overrun.
    const CPolygon clip = Square(0, 0, 10, 10, true);
    // A convex overlap can have one corner per edge of both shapes, here 3 + 4 = 7, so room for 6
    // gives 0.
    const CVector2 triangle[3] = {{-5, 5}, {5, -5}, {15, 15}};
    CVector2 out[6];
    EXPECT_EQ(ClipConvexPolygon(triangle, 3, clip, out, 6), 0);
}

} // namespace
} // namespace kt::core
