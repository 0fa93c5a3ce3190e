/*
 * Plane geometry on points and lines: projection, intersection, Bezier points and signed angles.
 * The functions keep no state and build on one another: ClosestPointOnSegment starts from
 * ProjectPointOnLine, and SegmentsIntersect narrows LineIntersection with IsBetween. The 0.001
 * thresholds guard divisions and are absolute, so they do not scale with the input.
 */
#include "core/math/Geometry.h"

#include "core/math/Matrix3.h"
#include "core/math/Scalar.h"

#include <cmath>

namespace kt::core {
namespace {

float LengthSquared(const CVector2& v)
{
    return v.X * v.X + v.Y * v.Y;
}

} // namespace

CVector2 ProjectPointOnLine(const CVector2& a, const CVector2& b, const CVector2& p)
{
    // Both special cases must precede the slope formula, which divides by the X difference and by
    // the slope itself.
    if (std::fabs(b.X - a.X) < 0.001f)
        return {a.X, p.Y};
    if (std::fabs(b.Y - a.Y) < 0.001f)
        return {p.X, a.Y};
    const float m = (b.Y - a.Y) / (b.X - a.X);
    const float c = a.Y - a.X * m;
    // Meets the line with the perpendicular of slope -1/m through p. For a (0, 0), b (2, 2), p (2,
    // 0): m = 1, c = 0, x = 2 / 2 = 1, so the foot is (1, 1).
    const float x = ((p.X / m + p.Y) - c) / (m + 1.0f / m);
    return {x, c + m * x};
}

CVector2 ClosestPointOnSegment(const CVector2& a, const CVector2& b, const CVector2& p)
{
    const CVector2 f = ProjectPointOnLine(a, b, p);
    const float segment = (b - a).Length();
    const float toA = (f - a).Length();
    const float toB = (f - b).Length();
    // A foot beyond one end is farther from the other end than the segment is long. A foot exactly
    // on an end fails this test too, but the line below returns that end.
    if (toA < segment && toB < segment)
        return f;
    return toA < toB ? a : b;
}

bool LineIntersection(const CVector2& p1, const CVector2& p2, const CVector2& p3, const CVector2& p4,
                      CVector2& out)
{
    const float den = (p4.Y - p3.Y) * (p2.X - p1.X) - (p4.X - p3.X) * (p2.Y - p1.Y);
    if (std::fabs(den) < 0.001f)
        return false;
    // The position along p1-p2, 0 at p1 and 1 at p2. It is not limited to that range because the
    // lines are endless.
    const float ua = ((p4.X - p3.X) * (p1.Y - p3.Y) - (p4.Y - p3.Y) * (p1.X - p3.X)) / den;
    out = p1 + (p2 - p1) * ua;
    return true;
}

bool IsBetween(const CVector2& p, const CVector2& a, const CVector2& b)
{
    const float span = LengthSquared(b - a);
    return LengthSquared(p - a) < span && LengthSquared(p - b) < span;
}

bool SegmentsIntersect(const CVector2& p1, const CVector2& p2, const CVector2& p3, const CVector2& p4,
                       CVector2& out)
{
    // out is already written when a between test fails, so false does not mean it is unchanged.
    return LineIntersection(p1, p2, p3, p4, out) && IsBetween(out, p1, p2) && IsBetween(out, p3, p4);
}

CVector2 BezierPoint(const CVector2& start, const CVector2& end, const CVector2& control1,
                     const CVector2& control2, float t)
{
    const float u = 1.0f - t;
    return start * (u * u * u) + control1 * (3.0f * t * u * u) + control2 * (3.0f * t * t * u) + end * (t * t * t);
}

bool VectorAngle(const CVector2& a, const CVector2& b, const CVector2& c, float& angle)
{
    const CVector2 p = b - a;
    const CVector2 q = c - a;
    const CVector2 r = c - b;
    const float lp = p.Length();
    const float lq = q.Length();
    if (lp < 0.001f || lq < 0.001f) {
        angle = 0.0f;
        return false;
    }
    // The law of cosines gives the size of the angle. The clamp stops rounding from pushing the
    // cosine past 1 or -1, where no angle exists.
    angle = Acos(Clamp((lp * lp + lq * lq - LengthSquared(r)) / (2.0f * lp * lq), -1.0f, 1.0f));
    // The cosine carries no sign, so p is turned both ways and the turn ending nearer to q wins; a
    // tie stays positive.
    const float plus = (p.Transformed(CMatrix3::Rotation(angle)) - q).Length();
    const float minus = (p.Transformed(CMatrix3::Rotation(-angle)) - q).Length();
    if (minus > plus)
        angle = -angle;
    return true;
}

} // namespace kt::core
