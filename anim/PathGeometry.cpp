/*
 * Holds a path of Bezier segments between points stored in the unit coordinates of a placement,
 * and converts between distance along the path and position on screen. Sampling a segment stores
 * points on its curve with running lengths, and the lookups, nearest-point search and drawing work
 * from that table. Segments refer to points by index, so edits must bring segments, samples and
 * the total length back in step, either by Rebuild or by patching the end of the list. An open
 * path of n points has n - 1 segments; a closed one of two or more has n, the closing segment
 * last.
 */
#include "anim/PathGeometry.h"

#include "core/math/Geometry.h"
#include "core/math/Rect.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <cfloat>

namespace kt::misc::anim {
namespace {

float Distance(const core::CVector2& a, const core::CVector2& b)
{
    return (a - b).Length();
}

bool InUnitSquare(const core::CVector2& v)
{
    return v.X >= 0.0f && v.X <= 1.0f && v.Y >= 0.0f && v.Y <= 1.0f;
}

} // namespace

CPathGeometry::CPathGeometry()
{
    m_Placement.Quad = core::CQuad(0.0f, 0.0f, 1.0f, 1.0f);
}

// The curve is evaluated on the screen positions of anchors and handles, so distances measured
// along it are in screen units, not unit coordinates.
core::CVector2 CPathGeometry::CurvePoint(const CPathSegment& segment, float t) const
{
    const CPathPoint& a = m_Points[segment.From];
    const CPathPoint& b = m_Points[segment.To];
    return core::BezierPoint(Screen(a.Anchor), Screen(b.Anchor), Screen(a.Out), Screen(b.In), t);
}

// Lengths[i] is the distance from the segment's start to sample i, summed over straight chords.
// The last chord, up to the To anchor, goes into Length alone. Since lengths are screen distances,
// they hold for the placement in force while sampling.
void CPathGeometry::SampleSegment(CPathSegment& segment) const
{
    float length = 0.0f;
    core::CVector2 previous = Screen(m_Points[segment.From].Anchor);
    for (int i = 1; i < CPathSegment::kPieces; ++i) {
        const core::CVector2 point = CurvePoint(segment, float(i) / CPathSegment::kPieces);
        length += Distance(point, previous);
        segment.Samples[i] = m_Placement.ToUnit(point);
        segment.Lengths[i] = length;
        // The previous point is taken back from the stored sample, so the next chord starts
        // exactly where later readers of the table will see it.
        previous = Screen(segment.Samples[i]);
    }
    segment.Samples[0] = m_Points[segment.From].Anchor;
    segment.Length = length + Distance(previous, Screen(m_Points[segment.To].Anchor));
}

void CPathGeometry::AppendSegment(int from, int to)
{
    CPathSegment segment;
    segment.From = from;
    segment.To = to;
    SampleSegment(segment);
    m_Segments.push_back(segment);
}

void CPathGeometry::RecomputeLength()
{
    m_Length = 0.0f;
    for (const CPathSegment& segment : m_Segments)
        m_Length += segment.Length;
}

void CPathGeometry::Rebuild()
{
    m_Segments.clear();
    const int count = static_cast<int>(m_Points.size());
    for (int i = 0; i + 1 < count; ++i)
        AppendSegment(i, i + 1);
    if (m_Closed && count >= 2)
        AppendSegment(count - 1, 0);
    RecomputeLength();
}

void CPathGeometry::AddPoint(const CPathPoint& point)
{
    // A point whose anchor lies outside the unit square is dropped without notice; its handles may
    // lie outside.
    if (!InUnitSquare(point.Anchor))
        return;
    const size_t before = m_Points.size();
    m_Points.push_back(point);
    if (m_Points.size() < 2)
        return;
    // As many segments as points means a closing segment exists. With three points in a closed
    // path, 2-0 is removed and 2-3 and 3-0 are appended. With one earlier point there is nothing
    // to remove.
    if (m_Closed && before >= 2 && m_Segments.size() == before)
        m_Segments.pop_back(); // the closing segment
    const int last = static_cast<int>(m_Points.size()) - 1;
    AppendSegment(last - 1, last);
    if (m_Closed)
        AppendSegment(last, 0);
    RecomputeLength();
}

void CPathGeometry::SetClosed(bool closed)
{
    const bool changed = closed != m_Closed;
    if (changed && closed && m_Points.size() >= 2) {
        AppendSegment(static_cast<int>(m_Points.size()) - 1, 0);
    } else if (changed && !closed && !m_Segments.empty() && m_Segments.size() == m_Points.size()) {
        m_Segments.pop_back();
    }
    m_Closed = closed;
    RecomputeLength();
    // The closing curve may reach beyond the other segments, so adding or removing it can change
    // the bounds.
    if (changed)
        Normalise();
}

// Refits the placement to the box around the anchors and samples while the path stays where it is
// on screen. With bounds from 100 to 300, a point at x = 150 becomes 0.25. Handles don't count
// towards the box, so their unit coordinates may fall outside 0 to 1.
void CPathGeometry::Normalise()
{
    float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
    const auto extend = [&](const core::CVector2& unit) {
        const core::CVector2 p = Screen(unit);
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    };
    for (const CPathPoint& point : m_Points)
        extend(point.Anchor);
    for (const CPathSegment& segment : m_Segments) {
        for (int i = 1; i < CPathSegment::kPieces; ++i)
            extend(segment.Samples[i]);
    }
    const float width = right - left;
    const float height = bottom - top;
    // Leaves everything untouched for an empty path, whose width is negative here, and for a flat
    // one such as a horizontal line, which would divide by almost zero. The negated form also
    // catches NaN.
    if (!(width >= 0.001f) || !(height >= 0.001f))
        return;
    const auto toBounds = [&](const core::CVector2& unit) {
        const core::CVector2 p = Screen(unit);
        return core::CVector2((p.X - left) / width, (p.Y - top) / height);
    };
    // Points must be converted before m_Placement changes, because toBounds reads them through the
    // old placement.
    for (CPathPoint& point : m_Points)
        point = CPathPoint{toBounds(point.Out), toBounds(point.In), toBounds(point.Anchor)};
    const core::CVector2 centre(left + width / 2, top + height / 2);
    m_Placement.Position = centre;
    m_Placement.Quad = core::CQuad(left - centre.X, top - centre.Y, width, height);
    // The converted points already include the old rotation, so keeping it would turn the path
    // twice.
    m_Placement.Rotation = 0.0f;
    // The stored samples are still in the old unit coordinates and have to be taken again.
    for (CPathSegment& segment : m_Segments)
        SampleSegment(segment);
    RecomputeLength();
}

// Walks the segments to the one holding the target distance, then the pieces within it. With
// lengths 30 and 70, parameter 0.5 means distance 50, which is 20 into the second segment. A path
// without segments gives (-1, -1).
core::CVector2 CPathGeometry::PointAt(float parameter) const
{
    const float target = std::clamp(parameter, 0.0f, 1.0f) * m_Length;
    float before = 0.0f;
    for (const CPathSegment& segment : m_Segments) {
        if (before + segment.Length < target) {
            before += segment.Length;
            continue;
        }
        const float local = target - before;
        for (int j = 0; j < CPathSegment::kPieces; ++j) {
            // The tolerance lets a distance at the very end of a segment match its last piece
            // despite rounding.
            if (local > segment.LengthAt(j + 1) + 0.001f)
                continue;
            const float previous = segment.LengthAt(j);
            const float span = segment.LengthAt(j + 1) - previous;
            // A piece of no length (points on top of each other) is taken at its start.
            const float fraction = span > 0.0f ? (local - previous) / span : 0.0f;
            // The share within the piece becomes a curve parameter, so the result lies on the
            // curve itself and not on the chord.
            return CurvePoint(segment, std::clamp((fraction + j) / CPathSegment::kPieces, 0.0f, 1.0f));
        }
        return core::CVector2(-1.0f, -1.0f);
    }
    return core::CVector2(-1.0f, -1.0f);
}

// Measures against the chords of the sample table and returns the share of the path's length up to
// the closest spot; offset leads from the given point to that spot. Without segments it returns 0
// and leaves offset as it was.
float CPathGeometry::NearestParameter(const core::CVector2& point, core::CVector2& offset) const
{
    if (m_Segments.empty())
        return 0.0f;
    const core::CVector2 first = Screen(m_Points[m_Segments.front().From].Anchor);
    float best = Distance(first, point);
    offset = first - point;
    float result = 0.0f;
    float before = 0.0f;
    for (const CPathSegment& segment : m_Segments) {
        for (int j = 0; j < CPathSegment::kPieces; ++j) {
            const core::CVector2 start =
                j == 0 ? Screen(m_Points[segment.From].Anchor) : Screen(segment.Samples[j]);
            const core::CVector2 end =
                j + 1 == CPathSegment::kPieces ? Screen(m_Points[segment.To].Anchor) : Screen(segment.Samples[j + 1]);
            const core::CVector2 closest = core::ClosestPointOnSegment(start, end, point);
            const float d = Distance(closest, point);
            // The strict comparison keeps the earliest of equal distances, so the point where a
            // closed path meets itself gives 0 and not 1.
            if (d < best) {
                best = d;
                offset = closest - point;
                // A path of no length has every point at parameter 0.
                result = m_Length > 0.0f
                             ? (before + segment.LengthAt(j) + Distance(closest, start)) / m_Length
                             : 0.0f;
            }
        }
        before += segment.Length;
    }
    return result;
}

void CPathGeometry::Draw(graphics::CRenderer& renderer, const core::CColor& colour) const
{
    for (const CPathSegment& segment : m_Segments) {
        core::CVector2 previous = Screen(m_Points[segment.From].Anchor);
        for (int i = 1; i <= CPathSegment::kPieces; ++i) {
            const core::CVector2 next =
                i == CPathSegment::kPieces ? Screen(m_Points[segment.To].Anchor) : Screen(segment.Samples[i]);
            renderer.DrawLine(previous, next, colour);
            previous = next;
        }
    }
    for (const CPathPoint& point : m_Points) {
        const core::CVector2 a = Screen(point.Anchor);
        renderer.DrawRect(core::CRectF(a.X - 2.0f, a.Y - 2.0f, 4.0f, 4.0f), colour);
    }
}

void CPathGeometry::AddScreenPoint(const core::CVector2& point)
{
    const core::CVector2 unit = m_Placement.ToUnit(point);
    // Both handles sit on the anchor, so two such neighbours are joined by a straight line.
    AddPoint(CPathPoint{unit, unit, unit});
}

int CPathGeometry::SegmentAt(float parameter) const
{
    if (m_Segments.empty())
        return -1;
    const float target = std::clamp(parameter, 0.0f, 1.0f) * m_Length;
    float before = 0.0f;
    for (size_t i = 0; i < m_Segments.size(); ++i) {
        before += m_Segments[i].Length;
        // A distance exactly on a joint belongs to the earlier segment. With lengths 30 and 70,
        // parameter 0.5 gives index 1, as 30 falls short of 50 and 100 does not.
        if (before >= target)
            return static_cast<int>(i);
    }
    // Reached if no running sum meets the target; the end of the path is then the nearest answer.
    return static_cast<int>(m_Segments.size()) - 1;
}

void CPathGeometry::SplitAt(float parameter)
{
    const int segment = SegmentAt(parameter);
    if (segment < 0)
        return;
    // The position has to be read before the insertion, which shifts the point indices the
    // segments rely on.
    const core::CVector2 unit = m_Placement.ToUnit(PointAt(parameter));
    // The closing segment leads to point 0, yet its new point belongs at the end of the list:
    // splitting 2-0 of three points inserts at 3, giving 2-3 and 3-0.
    const int at = m_Segments[segment].To == 0 ? static_cast<int>(m_Points.size()) : m_Segments[segment].To;
    m_Points.insert(m_Points.begin() + at, CPathPoint{unit, unit, unit});
    Rebuild();
}

void CPathGeometry::RemovePoint(int index)
{
    RemovePoints(index, 1);
}

void CPathGeometry::RemovePoints(int first, int count)
{
    const int size = static_cast<int>(m_Points.size());
    if (first < 0 || count <= 0 || first >= size)
        return;
    // A count running past the end is cut to the points that exist. Rebuild then joins the
    // neighbours of the gap.
    m_Points.erase(m_Points.begin() + first, m_Points.begin() + std::min(size, first + count));
    Rebuild();
}

void CPathGeometry::MovePoint(int index, const CPathPoint& point)
{
    if (index < 0 || index >= static_cast<int>(m_Points.size()))
        return;
    // The anchor is not checked against the unit square as in AddPoint, and the placement is not
    // refitted.
    m_Points[index] = point;
    Rebuild();
}

// Compares anchors by screen distance, not the curve between them. Equal distances keep the lowest
// index, and a path without points gives -1.
int CPathGeometry::PointNearest(const core::CVector2& point) const
{
    int nearest = -1;
    float best = FLT_MAX;
    for (size_t i = 0; i < m_Points.size(); ++i) {
        const float d = Distance(Screen(m_Points[i].Anchor), point);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

} // namespace kt::misc::anim
