#include "core/math/Vector2.h"

#include "core/math/Matrix3.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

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

// As a scan of "%f %f" reads it, number by number: blanks may come first, and the first
// number that does not read ends the pair. (A formatted scan cost as much as all the rest
// of building a quest object.)
CVector2 ParseVector2(const char* text, bool* whole)
{
    CVector2 v;
    if (whole)
        *whole = false;
    if (!text)
        return v;
    char* end = nullptr;
    const float x = std::strtof(text, &end);
    if (end == text)
        return v;
    v.X = x;
    const char* at = end;
    const float y = std::strtof(at, &end);
    if (end == at)
        return v;
    v.Y = y;
    if (whole) {
        while (std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        *whole = *end == '\0';
    }
    return v;
}

} // namespace kt::core
