#pragma once
#include "core/math/Vector2.h"

namespace kt::core {

// A convex polygon of up to 12 points, as the renderer keeps its clip regions.
class CPolygon {
public:
    static constexpr int MaxPoints = 12;

    CPolygon() = default;
    // The first count points; false, leaving the polygon empty, when they do not fit.
    bool Assign(const CVector2* points, int count);

    int Count() const { return m_Last + 1; }
    const CVector2& GetPoint(int index) const { return m_Points[index]; }
    const CVector2* GetPoints() const { return m_Points; }
    // False when the polygon is full.
    bool Add(const CVector2& point);
    void Clear() { m_Last = -1; }

private:
    CVector2 m_Points[MaxPoints];
    int m_Last = -1;
};

// Clips the subject polygon against the convex clip polygon (at least 3 points),
// edge by edge. Points within 0.1 of an edge count as on it. Writes at most
// subjectCount + clip.Count() points and returns how many; 0 when nothing is left,
// the subject has fewer than 2 points, or out cannot hold the worst case.
int ClipConvexPolygon(const CVector2* subject, int subjectCount, const CPolygon& clip, CVector2* out,
                      int outCapacity);

// The edge lines of a convex polygon, oriented so that its inside is where
// A*x + B*y + C > -0.1. Returns how many (the polygon's point count).
struct SEdgeLine {
    float A = 0.0f;
    float B = 0.0f;
    float C = 0.0f;
    float Value(const CVector2& p) const { return A * p.X + B * p.Y + C; }
};
int GetEdgeLines(const CPolygon& polygon, SEdgeLine* lines);

} // namespace kt::core
