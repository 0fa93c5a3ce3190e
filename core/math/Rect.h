#pragma once
#include "core/math/Vector2.h"

#include <cstdint>
#include <type_traits>

namespace kt::core {

struct CRectF;

// An integer rectangle; all zero is the empty rectangle. Containment is half-open.
struct CRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    CRect() = default;
    CRect(int x, int y, int w, int h) : X(x), Y(y), Width(w), Height(h) {}
    // x and y truncated toward zero.
    CRect(float x, float y, int w, int h);
    // Corners in any order; the smaller corner and the differences are truncated.
    CRect(const CVector2& a, const CVector2& b);

    void SetFromRectF(const CRectF& r);
    bool Contains(int x, int y) const;
    // The zero rectangle when they do not overlap; touching ones give width or height 0.
    CRect Intersect(const CRect& other) const;

    bool operator==(const CRect& o) const { return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height; }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

struct CRectF {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    CRectF() = default;
    CRectF(float x, float y, float w, float h) : X(x), Y(y), Width(w), Height(h) {}
    CRectF(float x, float y, int w, int h);
    explicit CRectF(const CRect& r);
    // Corners in any order.
    static CRectF FromCorners(const CVector2& a, const CVector2& b);

    bool Contains(int x, int y) const;
};

// A compact rectangle for declaration records and glyph tables.
struct CShortRect {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;

    CShortRect() = default;
    // Each value cut to 16 bits.
    explicit CShortRect(const CRect& r);
    void Clear();

    bool operator==(const CShortRect& o) const
    {
        return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height;
    }
    bool operator!=(const CShortRect& o) const { return !(*this == o); }
};

static_assert(sizeof(CRect) == 16 && std::is_trivially_copyable_v<CRect>);
static_assert(sizeof(CRectF) == 16 && std::is_trivially_copyable_v<CRectF>);
static_assert(sizeof(CShortRect) == 8 && std::is_trivially_copyable_v<CShortRect> &&
              std::is_standard_layout_v<CShortRect>);

} // namespace kt::core
