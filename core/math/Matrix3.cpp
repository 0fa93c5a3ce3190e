/*
 * Builds, combines and inverts 3x3 matrices for 2D transforms of row vectors. With the vector on
 * the left, Multiply(a, b) applies a first and then b, which sets the order in RotationAround and
 * in chains of *=. The element-by-element operators share one helper; those needing a single
 * matrix pass it twice and ignore the second value.
 */
#include "core/math/Matrix3.h"

#include <cmath>

namespace kt::core {
namespace {

// Applies f to each of the nine elements of a (and b) in order.
template <typename F>
CMatrix3 ElementWise(const CMatrix3& a, const CMatrix3& b, F f)
{
    return {f(a.m00, b.m00), f(a.m01, b.m01), f(a.m02, b.m02), f(a.m10, b.m10), f(a.m11, b.m11),
            f(a.m12, b.m12), f(a.m20, b.m20), f(a.m21, b.m21), f(a.m22, b.m22)};
}

} // namespace

CMatrix3::CMatrix3(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21,
                   float a22)
    : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12), m20(a20), m21(a21), m22(a22)
{
}

CMatrix3 CMatrix3::Translation(float tx, float ty)
{
    return {1, 0, 0, 0, 1, 0, tx, ty, 1};
}

CMatrix3 CMatrix3::Scale(float sx, float sy)
{
    return {sx, 0, 0, 0, sy, 0, 0, 0, 1};
}

CMatrix3 CMatrix3::Rotation(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // (1, 0) maps to (c, s), so a positive angle turns the X axis towards positive Y.
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

CMatrix3 CMatrix3::RotationAround(float radians, float cx, float cy)
{
    // Moves the centre to the origin, turns, and moves back. A quarter turn about (10, 0) takes
    // (11, 0) to (1, 0), then (0, 1), then (10, 1).
    return Multiply(Multiply(Translation(-cx, -cy), Rotation(radians)), Translation(cx, cy));
}

CMatrix3 CMatrix3::Multiply(const CMatrix3& a, const CMatrix3& b)
{
    // The result is built apart from both inputs, so a matrix may be multiplied by itself or
    // assigned over an operand.
    return {a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20,
            a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21,
            a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22,
            a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20,
            a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21,
            a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22,
            a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20,
            a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21,
            a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22};
}

CMatrix3& CMatrix3::operator*=(const CMatrix3& b)
{
    *this = Multiply(*this, b);
    return *this;
}

// s is not tested for 0; Inverted rules that out before it divides.
CMatrix3& CMatrix3::operator/=(float s)
{
    *this = ElementWise(*this, *this, [s](float x, float) { return x / s; });
    return *this;
}

CMatrix3 CMatrix3::operator-() const
{
    return ElementWise(*this, *this, [](float x, float) { return -x; });
}

CMatrix3 CMatrix3::operator+(const CMatrix3& b) const
{
    return ElementWise(*this, b, [](float x, float y) { return x + y; });
}

CMatrix3 CMatrix3::operator-(const CMatrix3& b) const
{
    return ElementWise(*this, b, [](float x, float y) { return x - y; });
}

CMatrix3 CMatrix3::operator*(float s) const
{
    return ElementWise(*this, *this, [s](float x, float) { return x * s; });
}

CMatrix3 CMatrix3::Inverted() const
{
    // Cofactors of the first row give the determinant; the adjugate is the transposed
    // cofactor matrix.
    const float c00 = m11 * m22 - m12 * m21;
    const float c01 = m12 * m20 - m10 * m22;
    const float c02 = m10 * m21 - m11 * m20;
    const float det = m00 * c00 + m01 * c01 + m02 * c02;
    // The limit is absolute, so very small scales count as singular too: 1e-7 on both axes gives a
    // determinant of 1e-14 and returns the identity. The caller cannot tell this from a real
    // identity inverse.
    if (std::fabs(det) < 1e-12f)
        return CMatrix3();
    // The first-row cofactors become the first column. For Scale(2, 4) the diagonal is 4, 2, 8 and
    // the determinant 8, giving 0.5, 0.25, 1.
    CMatrix3 adjugate(c00, m02 * m21 - m01 * m22, m01 * m12 - m02 * m11,
                      c01, m00 * m22 - m02 * m20, m02 * m10 - m00 * m12,
                      c02, m01 * m20 - m00 * m21, m00 * m11 - m01 * m10);
    adjugate /= det;
    return adjugate;
}

} // namespace kt::core
