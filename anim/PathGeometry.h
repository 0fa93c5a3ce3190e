#pragma once
#include "anim/Placement.h"
#include "core/math/Color.h"
#include "core/math/Vector2.h"

#include <cstddef>
#include <vector>

namespace kt::graphics {
class CRenderer;
}

namespace kt::misc::anim {

// A path point in unit coordinates of the path's placement (0..1 across its quad).
struct CPathPoint {
    core::CVector2 Out;    // outgoing control, "p1"
    core::CVector2 In;     // incoming control, "p2"
    core::CVector2 Anchor; // "a"
};

// One cubic curve from a point to the next, sampled at t = i / 16.
struct CPathSegment {
    static constexpr int kPieces = 16;
    int From = 0;
    int To = 0;
    core::CVector2 Samples[kPieces]; // 1 to 15 in use, unit coordinates
    float Lengths[kPieces] = {};     // 1 to 15 in use: screen length from the from anchor
    float Length = 0.0f;
    // Cumulative length at sample j, 0 to 16.
    float LengthAt(int j) const { return j <= 0 ? 0.0f : j >= kPieces ? Length : Lengths[j]; }
};

// A motion path of Bezier segments that moves, scales and turns with its placement.
// Parameters run from 0 at the start to 1 at the end, in proportion to the distance
// along the path (each segment taken as 16 straight pieces).
class CPathGeometry {
public:
    CPathGeometry();

    // A point whose anchor lies outside the unit square is ignored.
    void AddPoint(const CPathPoint& point);
    void SetClosed(bool closed);
    bool IsClosed() const { return m_Closed; }
    // (-1, -1) without segments.
    core::CVector2 PointAt(float parameter) const;
    // 0 without segments (offset then untouched); else the parameter of the nearest point
    // and, in offset, that point minus the given one.
    float NearestParameter(const core::CVector2& point, core::CVector2& offset) const;
    const CElementPlacement& GetPlacement() const { return m_Placement; }
    // The samples stay in unit coordinates and follow; the lengths are not measured again.
    void SetPlacement(const CElementPlacement& placement) { m_Placement = placement; }
    void Draw(graphics::CRenderer& renderer, const core::CColor& colour) const;

    float GetLength() const { return m_Length; }
    size_t GetPointCount() const { return m_Points.size(); }
    size_t GetSegmentCount() const { return m_Segments.size(); }
    const CPathPoint& GetPoint(size_t index) const { return m_Points[index]; }

    // Editing, for tools that edit paths.
    void AddScreenPoint(const core::CVector2& point);
    void SplitAt(float parameter);
    void RemovePoint(int index);
    void RemovePoints(int first, int count);
    void MovePoint(int index, const CPathPoint& point);
    // -1 without segments.
    int SegmentAt(float parameter) const;
    // -1 without points.
    int PointNearest(const core::CVector2& point) const;

private:
    core::CVector2 Screen(const core::CVector2& unit) const { return m_Placement.ToWorld(unit.X, unit.Y); }
    core::CVector2 CurvePoint(const CPathSegment& segment, float t) const;
    void SampleSegment(CPathSegment& segment) const;
    void AppendSegment(int from, int to);
    // Segments from the points, all sampled again.
    void Rebuild();
    void RecomputeLength();
    void Normalise();

    std::vector<CPathPoint> m_Points;
    std::vector<CPathSegment> m_Segments;
    bool m_Closed = true;
    float m_Length = 0.0f;
    CElementPlacement m_Placement;
};

} // namespace kt::misc::anim
