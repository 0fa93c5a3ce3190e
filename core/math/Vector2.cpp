#include "core/math/Vector2.h"

#include "core/math/Matrix3.h"

#include <cmath>
#include <cstdio>

namespace kt::core {

float CVector2::Length() const
{
    return std::sqrt(X * X + Y * Y);
}

CVector2& CVector2::Transform(const CMatrix3& m)
{
    *this = Transformed(m);
    return *this;
}

CVector2 CVector2::Transformed(const CMatrix3& m) const
{
    return {X * m.m00 + Y * m.m10 + m.m20, X * m.m01 + Y * m.m11 + m.m21};
}

CVector2 ParseVector2(const char* text)
{
    CVector2 v;
    if (text)
        std::sscanf(text, "%f %f", &v.X, &v.Y);
    return v;
}

} // namespace kt::core
