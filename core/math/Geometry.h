#pragma once
#include "core/math/Vector2.h"

namespace kt::core {

// Foot of the perpendicular from p to the line a-b; lines within 0.001 of vertical or
// horizontal are taken as exactly so.
CVector2 ProjectPointOnLine(const CVector2& a, const CVector2& b, const CVector2& p);
// The foot when it lies on the segment a-b, otherwise the nearer end point.
CVector2 ClosestPointOnSegment(const CVector2& a, const CVector2& b, const CVector2& p);
// Intersection of the lines p1-p2 and p3-p4; false, with out untouched, when they are
// (nearly) parallel.
bool LineIntersection(const CVector2& p1, const CVector2& p2, const CVector2& p3, const CVector2& p4,
                      CVector2& out);
// For a point known to lie on the line a-b: strictly between a and b.
bool IsBetween(const CVector2& p, const CVector2& a, const CVector2& b);
bool SegmentsIntersect(const CVector2& p1, const CVector2& p2, const CVector2& p3, const CVector2& p4,
                       CVector2& out);
// The cubic Bezier point at t, in the argument order the path element uses.
CVector2 BezierPoint(const CVector2& start, const CVector2& end, const CVector2& control1,
                     const CVector2& control2, float t);
// Signed angle at a between a-b and a-c; false (angle 0) when either side is shorter
// than 0.001.
bool VectorAngle(const CVector2& a, const CVector2& b, const CVector2& c, float& angle);

} // namespace kt::core
