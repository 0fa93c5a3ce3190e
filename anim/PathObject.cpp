/*
 * Lets a clip hold a motion path as one of its objects, keeping the path and its placement in a
 * geometry member. The setters copy the geometry's placement, change one field and store it back,
 * so the other fields survive. Loading and copying both build the path point by point.
 */
#include "anim/PathObject.h"

namespace kt::misc::anim {

CPathObject::CPathObject(const CPathObject& other) : CClipObject(other)
{
    // Every point added again, as a fresh geometry samples them.
    m_Geometry.SetPlacement(other.m_Geometry.GetPlacement());
    m_Geometry.SetClosed(other.m_Geometry.IsClosed());
    for (size_t i = 0; i < other.m_Geometry.GetPointCount(); ++i)
        m_Geometry.AddPoint(other.m_Geometry.GetPoint(i));
}

void CPathObject::Draw(graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Geometry.Draw(renderer, core::CColor(255, 255, 255, 0));
}

void CPathObject::SetPosition(const core::CVector2& position)
{
    CElementPlacement placement = m_Geometry.GetPlacement();
    placement.Position = position;
    m_Geometry.SetPlacement(placement);
}

void CPathObject::SetQuad(const core::CQuad& quad)
{
    CElementPlacement placement = m_Geometry.GetPlacement();
    placement.Quad = quad;
    m_Geometry.SetPlacement(placement);
}

void CPathObject::SetRotation(float angle)
{
    CElementPlacement placement = m_Geometry.GetPlacement();
    placement.Rotation = angle;
    m_Geometry.SetPlacement(placement);
}

bool CPathObject::ContainsPoint(const core::CVector2& point) const
{
    // NearestParameter leaves the offset untouched without segments, so there would be no distance
    // to test.
    if (m_Geometry.GetSegmentCount() == 0)
        return false;
    core::CVector2 offset;
    m_Geometry.NearestParameter(point, offset);
    // Squares are compared, which spares a root: an offset of (2, 2) gives 8 and hits, (3, 1)
    // gives 10 and misses.
    return offset.X * offset.X + offset.Y * offset.Y <= 9.0f;
}

void CPathObject::Load(const ClipObjectDefinition* record, LoadPathHelper& paths)
{
    CClipObject::Load(record, paths);
    const core::SClipPathPart* part = record->GetPathPart();
    m_Geometry.SetClosed(part->Closed != 0);
    const core::SClipPathPoint* points = record->GetPathPoints();
    // The geometry can end up with fewer points than PointCount, since AddPoint ignores anchors
    // outside the unit square.
    for (int i = 0; i < part->PointCount; ++i)
        m_Geometry.AddPoint(CPathPoint{points[i].Out, points[i].In, points[i].Anchor});
}

} // namespace kt::misc::anim
