#pragma once
#include <type_traits>

namespace kt::core {

// A 2D transform, row-major, for row vectors: (x, y, 1) times M, translation in the
// third row. Default is the identity.
class CMatrix3 {
public:
    float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;
    float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f;

    CMatrix3() = default;
    CMatrix3(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21, float a22);

    static CMatrix3 Translation(float tx, float ty);
    static CMatrix3 Scale(float sx, float sy);
    static CMatrix3 Rotation(float radians);
    // Rotation by the angle about the centre (cx, cy).
    static CMatrix3 RotationAround(float radians, float cx, float cy);
    static CMatrix3 Multiply(const CMatrix3& a, const CMatrix3& b);

    CMatrix3& operator*=(const CMatrix3& b);
    CMatrix3& operator/=(float s);
    CMatrix3 operator-() const;
    CMatrix3 operator+(const CMatrix3& b) const;
    CMatrix3 operator-(const CMatrix3& b) const;
    CMatrix3 operator*(float s) const;

    // The identity for a singular matrix (a scale of 0 somewhere in the chain).
    CMatrix3 Inverted() const;
};

static_assert(sizeof(CMatrix3) == 36 && std::is_trivially_copyable_v<CMatrix3>);

} // namespace kt::core
