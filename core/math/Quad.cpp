/*
 * Keeps a rectangle as four separate corner points, so it can be rotated or skewed by a matrix and
 * still be hit-tested and mapped to unit coordinates. The copying variants duplicate the quad and
 * run the in-place ones on the copy. The edge test and both mappings rely on the corner order,
 * while the bounding box works with any order.
 */
#include "core/math/Quad.h"

#include "core/math/Geometry.h"
#include "core/math/Matrix3.h"
#include "core/math/Scalar.h"

#include <algorithm>

namespace kt::core {
namespace {

struct SExtent {
    float Left, Top, Right, Bottom;
};

SExtent ExtentOf(const CVector2 (&corners)[4])
{
    // Seeded from a real corner; starting from zeros would stretch the box to the origin.
    SExtent e{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
    for (const CVector2& corner : corners) {
        e.Left = std::min(e.Left, corner.X);
        e.Top = std::min(e.Top, corner.Y);
        e.Right = std::max(e.Right, corner.X);
        e.Bottom = std::max(e.Bottom, corner.Y);
    }
    return e;
}

} // namespace

CQuad::CQuad(float x, float y, float w, float h)
    : Corners{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}
{
}

CQuad::CQuad(const CRectF& r) : CQuad(r.X, r.Y, r.Width, r.Height)
{
}

void CQuad::Offset(const CVector2& v)
{
    for (CVector2& c : Corners)
        c += v;
}

CQuad CQuad::Translate(const CVector2& v) const
{
    CQuad q(*this);
    q.Offset(v);
    return q;
}

void CQuad::Transform(const CMatrix3& m)
{
    for (CVector2& c : Corners)
        c.Transform(m);
}

CQuad CQuad::Transformed(const CMatrix3& m) const
{
    CQuad q(*this);
    q.Transform(m);
    return q;
}

bool CQuad::ContainsPoint(float x, float y) const
{
    // Which side of the edge a-b the point lies on; inside means the same side of all four.
    const auto side = [x, y](const CVector2& a, const CVector2& b) {
        return (x - a.X) * (b.Y - a.Y) - (y - a.Y) * (b.X - a.X);
    };
    const CVector2* c = Corners;
    // One edge serves as the reference sign, so either winding works. For a 2 by 2 quad at the
    // origin and point (1, 1), each side value is -2 and each product 4.
    const float k23 = side(c[2], c[3]);
    return k23 * side(c[3], c[0]) >= 0.001f && k23 * side(c[0], c[1]) >= 0.001f &&
           k23 * side(c[1], c[2]) >= 0.001f;
}

CRectF CQuad::GetBoundingRect() const
{
    const SExtent e = ExtentOf(Corners);
    return CRectF(e.Left, e.Top, e.Right - e.Left, e.Bottom - e.Top);
}

bool CQuad::BoundingRectContains(float x, float y) const
{
    const SExtent e = ExtentOf(Corners);
    return x >= e.Left && y >= e.Top && x < e.Right && y < e.Bottom;
}

CVector2 CQuad::PointToUnitCoords(const CVector2& point) const
{
    // Exact only for quads whose diagonals cross at the origin; kept as the clip data
    // expects it.
    const CVector2* c = Corners;
    CVector2 m;
    LineIntersection(c[0], c[2], c[1], c[3], m);
    const CVector2 d = point - m;
    // A zero-width or zero-height quad divides by zero here; Clamp turns the infinity or NaN into
    // 0 or 1.
    const float u = (d.X - c[0].X) / (c[1].X - c[0].X);
    const float v = (d.Y - c[1].Y) / (c[2].Y - c[1].Y);
    return {Clamp(u, 0.0f, 1.0f), Clamp(v, 0.0f, 1.0f)};
}

CVector2 CQuad::UnitCoordsToPoint(const CVector2& uv) const
{
    const CVector2* c = Corners;
    // Joins the points at u on the top and bottom edges, and those at v on the left and right
    // edges; the lines cross at the result. A 4 by 2 quad at the origin with uv (0.25, 0.5)
    // crosses x = 1 with y = 1.
    const CVector2 a = c[0] + (c[1] - c[0]) * uv.X;
    const CVector2 b = c[3] + (c[2] - c[3]) * uv.X;
    const CVector2 e = c[0] + (c[3] - c[0]) * uv.Y;
    const CVector2 f = c[1] + (c[2] - c[1]) * uv.Y;
    CVector2 result = a;
    LineIntersection(a, b, e, f, result);
    return result;
}

} // namespace kt::core
