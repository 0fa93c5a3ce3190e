#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <type_traits>

namespace kt::core {

class CMatrix3;

// A possibly transformed rectangle. Corners in order: top-left, top-right,
// bottom-right, bottom-left.
struct CQuad {
    CVector2 Corners[4];

    CQuad() = default;
    CQuad(float x, float y, float w, float h);
    explicit CQuad(const CRectF& r);
    void Assign(const CQuad& other) { *this = other; }

    void Offset(const CVector2& v);
    CQuad Translate(const CVector2& v) const;
    void Transform(const CMatrix3& m);
    CQuad Transformed(const CMatrix3& m) const;

    // For convex quads; points on an edge are outside.
    bool ContainsPoint(float x, float y) const;
    // The axis-aligned box around the corners.
    CRectF GetBoundingRect() const;
    // Whether the point lies in that box; its left and top edges are inside, its right
    // and bottom edges outside.
    bool BoundingRectContains(float x, float y) const;
    // (u, v) each clamped to [0, 1].
    CVector2 PointToUnitCoords(const CVector2& point) const;
    CVector2 UnitCoordsToPoint(const CVector2& uv) const;
};

static_assert(sizeof(CQuad) == 32 && std::is_trivially_copyable_v<CQuad>);

} // namespace kt::core
