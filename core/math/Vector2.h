#pragma once
#include <type_traits>

namespace kt::core {

class CMatrix3;
struct CPoint;

// A float position, offset, size or scale.
struct CVector2 {
    float X = 0.0f;
    float Y = 0.0f;

    CVector2() = default;
    CVector2(float x, float y) : X(x), Y(y) {}
    explicit CVector2(const CPoint& point);

    CVector2 operator+(const CVector2& o) const { return {X + o.X, Y + o.Y}; }
    CVector2 operator-(const CVector2& o) const { return {X - o.X, Y - o.Y}; }
    CVector2& operator+=(const CVector2& o)
    {
        X += o.X;
        Y += o.Y;
        return *this;
    }
    CVector2& operator-=(const CVector2& o)
    {
        X -= o.X;
        Y -= o.Y;
        return *this;
    }
    CVector2 operator*(float s) const { return {X * s, Y * s}; }
    CVector2 operator/(float s) const { return {X / s, Y / s}; }

    float Length() const;

    // Row-vector convention: (x, y, 1) times the matrix.
    CVector2& Transform(const CMatrix3& m);
    CVector2 Transformed(const CMatrix3& m) const;
};

inline CVector2 operator*(float s, const CVector2& v)
{
    return v * s;
}

// An integer pixel position or size.
struct CPoint {
    int X = 0;
    int Y = 0;

    CPoint() = default;
    CPoint(int x, int y) : X(x), Y(y) {}
    // Each component truncated toward zero.
    explicit CPoint(const CVector2& v) : X(static_cast<int>(v.X)), Y(static_cast<int>(v.Y)) {}

    CPoint operator+(const CPoint& o) const { return {X + o.X, Y + o.Y}; }
    CPoint operator-(const CPoint& o) const { return {X - o.X, Y - o.Y}; }
    CPoint& operator-=(const CPoint& o)
    {
        X -= o.X;
        Y -= o.Y;
        return *this;
    }
    CPoint Divided(int d) const { return {X / d, Y / d}; }

    bool operator==(const CPoint& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};

inline CVector2::CVector2(const CPoint& point) : X(static_cast<float>(point.X)), Y(static_cast<float>(point.Y)) {}

// Two numbers separated by blanks ("%f %f"); a missing or unreadable one stays 0.
// whole, when given, tells whether the text was two numbers and nothing more.
CVector2 ParseVector2(const char* text, bool* whole = nullptr);

static_assert(sizeof(CVector2) == 8 && std::is_trivially_copyable_v<CVector2>);
static_assert(sizeof(CPoint) == 8 && std::is_trivially_copyable_v<CPoint>);

} // namespace kt::core
