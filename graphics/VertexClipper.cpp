#include "graphics/VertexClipper.h"

#include <algorithm>
#include <cmath>

namespace kt::graphics {
namespace {

// Below this a triangle has no area to map u and v over.
constexpr float MinTriangleArea2 = 1e-6f;

// u (or v) as a linear function of x and y.
struct SPlane {
    float A = 0.0f;
    float B = 0.0f;
    float C = 0.0f;
    float At(float x, float y) const { return A * x + B * y + C; }
};

SPlane PlaneThrough(const CVertex* t, float det, float CVertex::*value)
{
    const float dx1 = t[1].X - t[0].X;
    const float dy1 = t[1].Y - t[0].Y;
    const float dx2 = t[2].X - t[0].X;
    const float dy2 = t[2].Y - t[0].Y;
    const float d1 = t[1].*value - t[0].*value;
    const float d2 = t[2].*value - t[0].*value;
    SPlane plane;
    plane.A = (d1 * dy2 - d2 * dy1) / det;
    plane.B = (dx1 * d2 - dx2 * d1) / det;
    plane.C = t[0].*value - plane.A * t[0].X - plane.B * t[0].Y;
    return plane;
}

float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

} // namespace

ERectClip ClassifyAgainstRectangle(const core::CPolygon& region, const CVertex* vertices, int count)
{
    if (region.Count() != 4)
        return ERectClip::NotRectangle;
    const core::CVector2* p = region.GetPoints();
    if (!(std::fabs(p[0].Y - p[1].Y) < 0.5f && std::fabs(p[2].Y - p[3].Y) < 0.5f &&
          std::fabs(p[0].X - p[3].X) < 0.5f && std::fabs(p[1].X - p[2].X) < 0.5f))
        return ERectClip::NotRectangle;
    const float left = std::min(p[0].X, p[1].X);
    const float right = std::max(p[0].X, p[1].X);
    const float top = std::min(p[0].Y, p[2].Y);
    const float bottom = std::max(p[0].Y, p[2].Y);
    if (right - left < 0.5f || bottom - top < 0.5f)
        return ERectClip::Outside;

    bool inside = true;
    bool allLeft = true;
    bool allRight = true;
    bool allAbove = true;
    bool allBelow = true;
    for (int i = 0; i < count; ++i) {
        const float x = vertices[i].X;
        const float y = vertices[i].Y;
        inside = inside && x >= left && x <= right && y >= top && y <= bottom;
        allLeft = allLeft && x <= left;
        allRight = allRight && x >= right;
        allAbove = allAbove && y <= top;
        allBelow = allBelow && y >= bottom;
    }
    if (inside)
        return ERectClip::Inside;
    if (allLeft || allRight || allAbove || allBelow)
        return ERectClip::Outside;
    return ERectClip::Partial;
}

bool ClipTriangles(const CVertex* in, int count, const core::CPolygon& region, CVertex* out, int capacity,
                   int& outCount)
{
    outCount = 0;
    const CVertex& pattern = in[0];
    constexpr int MaxPiece = 3 + core::CPolygon::MaxPoints;
    for (int first = 0; first + 3 <= count; first += 3) {
        const CVertex* t = in + first;
        const core::CVector2 corners[3] = {{t[0].X, t[0].Y}, {t[1].X, t[1].Y}, {t[2].X, t[2].Y}};
        core::CVector2 piece[MaxPiece];
        const int points = core::ClipConvexPolygon(corners, 3, region, piece, MaxPiece);
        if (points < 3)
            continue;
        const float det = (t[1].X - t[0].X) * (t[2].Y - t[0].Y) - (t[2].X - t[0].X) * (t[1].Y - t[0].Y);
        if (std::fabs(det) < MinTriangleArea2)
            continue;
        const SPlane u = PlaneThrough(t, det, &CVertex::U);
        const SPlane v = PlaneThrough(t, det, &CVertex::V);
        const auto emit = [&](const core::CVector2& p) {
            CVertex vertex = pattern;
            vertex.X = p.X;
            vertex.Y = p.Y;
            vertex.U = Clamp01(u.At(p.X, p.Y));
            vertex.V = Clamp01(v.At(p.X, p.Y));
            out[outCount++] = vertex;
        };
        for (int i = 1; i + 1 < points; ++i) {
            if (outCount + 3 > capacity)
                return false;
            emit(piece[0]);
            emit(piece[i]);
            emit(piece[i + 1]);
        }
    }
    return true;
}

bool ClipLine(CVertex& a, CVertex& b, const core::CPolygon& region)
{
    core::SEdgeLine lines[core::CPolygon::MaxPoints];
    const int lineCount = core::GetEdgeLines(region, lines);
    // The kept part as parameters along a-b.
    float from = 0.0f;
    float to = 1.0f;
    const core::CVector2 start(a.X, a.Y);
    const core::CVector2 delta(b.X - a.X, b.Y - a.Y);
    for (int i = 0; i < lineCount; ++i) {
        const float valueFrom = lines[i].Value(start + delta * from);
        const float valueTo = lines[i].Value(start + delta * to);
        const bool fromInside = valueFrom > -0.1f;
        const bool toInside = valueTo > -0.1f;
        if (!fromInside && !toInside)
            return false;
        if (fromInside == toInside)
            continue;
        const float cut = from + (to - from) * (valueFrom / (valueFrom - valueTo));
        if (fromInside)
            to = cut;
        else
            from = cut;
    }
    const CVertex startVertex = a;
    const CVertex endVertex = b;
    const auto at = [&](CVertex& vertex, float t) {
        vertex.X = startVertex.X + (endVertex.X - startVertex.X) * t;
        vertex.Y = startVertex.Y + (endVertex.Y - startVertex.Y) * t;
        vertex.U = startVertex.U + (endVertex.U - startVertex.U) * t;
        vertex.V = startVertex.V + (endVertex.V - startVertex.V) * t;
    };
    at(a, from);
    at(b, to);
    return true;
}

} // namespace kt::graphics
