/*
 * Clips a polygon against a convex one by cutting it with one clip edge after another.
 * GetEdgeLines turns the clip polygon into line equations, and ClipConvexPolygon runs the points
 * through ClipAgainst once per line. Two stack buffers swap roles, so each step's output is the
 * next step's input. CPolygon stores the index of its last point, with -1 for empty.
 */
#include "core/math/Polygon.h"

#include <algorithm>
#include <cmath>

namespace kt::core {
namespace {

constexpr float OnLine = 0.1f;

// A and B are not normalised, so Value gives the signed distance times the edge's length. From (0,
// 0) to (0, 2), A = 2 and the rest is 0, so points with positive X are positive.
SEdgeLine LineThrough(const CVector2& from, const CVector2& to)
{
    SEdgeLine line;
    line.A = to.Y - from.Y;
    line.B = from.X - to.X;
    line.C = -(line.A * from.X + line.B * from.Y);
    return line;
}

// Where the segment q-s crosses the line, from the line's values at both ends.
CVector2 Crossing(const CVector2& q, float valueQ, const CVector2& s, float valueS)
{
    // The callers pass ends on opposite sides, both off the line, so the divisor cannot be 0.
    // Values 3 and -1 give t = 0.75.
    const float t = valueQ / (valueQ - valueS);
    return q + (s - q) * t;
}

// One Sutherland-Hodgman step.
int ClipAgainst(const SEdgeLine& line, const CVector2* in, int count, CVector2* out)
{
    int written = 0;
    // Starting from the last point includes the closing edge. count must be at least 1.
    const CVector2* q = &in[count - 1];
    float valueQ = line.Value(*q);
    for (int i = 0; i < count; ++i) {
        const CVector2& s = in[i];
        const float valueS = line.Value(s);
        const bool sOnLine = std::fabs(valueS) < OnLine;
        const bool qOnLine = std::fabs(valueQ) < OnLine;
        const bool sInside = valueS > -OnLine;
        const bool qInside = valueQ > -OnLine;
        // A point on the line is kept as it is. When q is on the line and s outside, nothing is
        // added, since q is written on its own turn and a crossing would repeat it.
        if (sOnLine) {
            out[written++] = s;
        } else if (!(qOnLine && !sInside)) {
            if (qInside && sInside) {
                out[written++] = s;
            } else if (qInside) {
                out[written++] = Crossing(*q, valueQ, s, valueS);
            } else if (sInside) {
                out[written++] = Crossing(*q, valueQ, s, valueS);
                out[written++] = s;
            }
        }
        q = &s;
        valueQ = valueS;
    }
    return written;
}

} // namespace

bool CPolygon::Assign(const CVector2* points, int count)
{
    Clear();
    if (count < 0 || count > MaxPoints)
        return false;
    std::copy(points, points + count, m_Points);
    // A count of 0 gives -1, the empty polygon, and still returns true.
    m_Last = count - 1;
    return true;
}

bool CPolygon::Add(const CVector2& point)
{
    if (Count() >= MaxPoints)
        return false;
    m_Points[++m_Last] = point;
    return true;
}

int GetEdgeLines(const CPolygon& polygon, SEdgeLine* lines)
{
    const int n = polygon.Count();
    if (n < 3)
        return 0;
    const CVector2* p = polygon.GetPoints();
    // The cross product of these two sides tells the winding from the first three points alone.
    const CVector2 a = p[1] - p[0];
    const CVector2 b = p[2] - p[0];
    // Walk the edges so that the inside lies on the positive side of each line.
    if (a.X * b.Y - a.Y * b.X > OnLine) {
        // Square (0, 0), (1, 0), (1, 1), (0, 1) has cross product 1 and is walked backwards: the
        // first line runs from (0, 0) to (0, 1) and is positive for X above 0.
        lines[0] = LineThrough(p[0], p[n - 1]);
        for (int i = n - 1; i > 0; --i)
            lines[n - i] = LineThrough(p[i], p[i - 1]);
    } else {
        lines[0] = LineThrough(p[n - 1], p[0]);
        for (int i = 0; i < n - 1; ++i)
            lines[i + 1] = LineThrough(p[i], p[i + 1]);
    }
    return n;
}

int ClipConvexPolygon(const CVector2* subject, int subjectCount, const CPolygon& clip, CVector2* out,
                      int outCapacity)
{
    // Each edge adds at most one point.
    constexpr int MaxWork = 2 * CPolygon::MaxPoints + 4;
    // The worst case is demanded up front, so the steps need no bounds tests: 4 subject and 4 clip
    // points need room for 8, even if fewer come out.
    const int worst = subjectCount + clip.Count();
    if (subjectCount < 2 || clip.Count() < 3 || worst > MaxWork || outCapacity < worst)
        return 0;
    SEdgeLine lines[CPolygon::MaxPoints];
    const int lineCount = GetEdgeLines(clip, lines);

    CVector2 buffers[2][MaxWork];
    std::copy(subject, subject + subjectCount, buffers[0]);
    int count = subjectCount;
    int current = 0;
    for (int i = 0; i < lineCount; ++i) {
        // Also keeps ClipAgainst from reading before the buffer when nothing is left.
        if (count < 2)
            return 0;
        count = ClipAgainst(lines[i], buffers[current], count, buffers[1 - current]);
        current = 1 - current;
    }
    std::copy(buffers[current], buffers[current] + count, out);
    return count;
}

} // namespace kt::core
