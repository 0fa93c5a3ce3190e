/*
 * Answers hit tests and bounds queries for a polygon whose points come from one of two places: a
 * list set on the object or, while that list is empty, the loaded record. The queries go through
 * GetPoints and GetPointCount, so a replaced outline takes effect at once everywhere. Record
 * points are read in place and not copied, so the record must outlive the object and its clones.
 */
#include "qe/objects/AreaObject.h"

#include "core/math/Rect.h"

#include <algorithm>

namespace qe {

// A null record leaves no record points; points set on the object are untouched and still take
// precedence.
void CAreaObject::LoadRecord(const SQuestObjectHeader* record)
{
    CSceneObject::LoadRecord(record);
    m_Payload = record ? reinterpret_cast<const SQuestAreaPayload*>(record->GetPayload()) : nullptr;
}

CSceneObject* CAreaObject::Clone() const
{
    auto* clone = new CAreaObject(m_Scene);
    CopyBaseTo(*clone);
    clone->m_Payload = m_Payload;
    clone->m_OwnPoints = m_OwnPoints;
    return clone;
}

const SQuestPoint* CAreaObject::GetPoints() const
{
    // The same emptiness test as in GetPointCount, so pointer and count describe the same list.
    // The pointer is good only until the points are next replaced.
    return m_OwnPoints.empty() ? GetRecordPoints() : m_OwnPoints.data();
}

int CAreaObject::GetPointCount() const
{
    return m_OwnPoints.empty() ? GetRecordPointCount() : static_cast<int>(m_OwnPoints.size());
}

// For the square (0,0), (10,0), (10,10), (0,10), the point (5,5) has one crossing at x = 0 and one
// at x = 10, odd on both sides, so it is inside; (15,5) has two on the left and none on the right,
// so it is outside.
bool CAreaObject::HitTest(const kt::core::CPoint& point)
{
    const int count = GetPointCount();
    if (count < 3)
        return false;
    const SQuestPoint* points = GetPoints();
    const float px = static_cast<float>(point.X);
    const float py = static_cast<float>(point.Y);
    int left = 0;
    int right = 0;
    for (int i = 0; i < count; ++i) {
        const SQuestPoint& a = points[i];
        const SQuestPoint& b = points[(i + 1) % count];
        const SQuestPoint& previous = points[(i + count - 1) % count];
        if (a.Y == py && b.Y == py)
            continue; // an edge along the line
        // Lines within 0.001 of parallel do not cross; a crossing must lie on the edge
        // and on the segment of 10000 to either side of the point.
        const float dy = b.Y - a.Y;
        // This also keeps the division below away from a zero dy.
        if (dy > -0.001f && dy < 0.001f)
            continue;
        if (py < std::min(a.Y, b.Y) || py > std::max(a.Y, b.Y))
            continue;
        const float x = a.X + (py - a.Y) * (b.X - a.X) / dy;
        if (x < px - 10000.0f || x > px + 10000.0f)
            continue;
        if (b.Y == py)
            continue; // counted as the start of the next edge
        // A negative product means the neighbours lie on opposite sides of the line, so the
        // outline really crosses here; at a peak both lie on one side and the product is positive.
        if (a.Y == py && !((previous.Y - py) * (b.Y - py) < 0))
            continue; // a vertex the outline only touches
        if (x == px)
            return true; // on the boundary
        if (x < px)
            ++left;
        else
            ++right;
    }
    return (left % 2) == 1 && (right % 2) == 1;
}

kt::core::CVector2 CAreaObject::GetPosition() const
{
    const int count = GetPointCount();
    if (count == 0)
        return {};
    // Summed in double so that rounding does not build up over many float points.
    double x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        x += GetPoints()[i].X;
        y += GetPoints()[i].Y;
    }
    return {static_cast<float>(x / count), static_cast<float>(y / count)};
}

void CAreaObject::GetBounds(kt::core::CVector2& minimum, kt::core::CVector2& maximum) const
{
    minimum = maximum = {};
    for (int i = 0; i < GetPointCount(); ++i) {
        const SQuestPoint& p = GetPoints()[i];
        // The first point seeds both corners; otherwise the box would always take in the origin.
        if (i == 0) {
            minimum = maximum = {p.X, p.Y};
            continue;
        }
        minimum = {std::min(minimum.X, p.X), std::min(minimum.Y, p.Y)};
        maximum = {std::max(maximum.X, p.X), std::max(maximum.Y, p.Y)};
    }
}

kt::core::CVector2 CAreaObject::GetSize() const
{
    kt::core::CVector2 minimum, maximum;
    GetBounds(minimum, maximum);
    return maximum - minimum;
}

kt::core::CRectF CAreaObject::GetBoundsRect() const
{
    kt::core::CVector2 minimum, maximum;
    GetBounds(minimum, maximum);
    return kt::core::CRectF(minimum.X, minimum.Y, maximum.X - minimum.X, maximum.Y - minimum.Y);
}

} // namespace qe
