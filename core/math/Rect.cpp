/*
 * Converts between the integer, float and 16-bit rectangles and does their containment and overlap
 * tests. Conversions to integers truncate toward zero, field by field, so the far edge can shift
 * against the source.
 */
#include "core/math/Rect.h"

#include <algorithm>

namespace kt::core {

CRect::CRect(float x, float y, int w, int h)
    : X(static_cast<int>(x)), Y(static_cast<int>(y)), Width(w), Height(h)
{
}

CRect::CRect(const CVector2& a, const CVector2& b)
{
    const float left = std::min(a.X, b.X);
    const float top = std::min(a.Y, b.Y);
    X = static_cast<int>(left);
    Y = static_cast<int>(top);
    // The difference is truncated, not the far edge: x from 0.6 to 2.4 gives X 0 and Width 1.
    Width = static_cast<int>(std::max(a.X, b.X) - left);
    Height = static_cast<int>(std::max(a.Y, b.Y) - top);
}

void CRect::SetFromRectF(const CRectF& r)
{
    X = static_cast<int>(r.X);
    Y = static_cast<int>(r.Y);
    Width = static_cast<int>(r.Width);
    Height = static_cast<int>(r.Height);
}

bool CRect::Contains(int x, int y) const
{
    // Widened, so rectangles read from files cannot overflow the sums.
    const int64_t right = int64_t{X} + Width;
    const int64_t bottom = int64_t{Y} + Height;
    // The far edges are excluded, so a zero or negative size contains nothing.
    return X <= x && x < right && Y <= y && y < bottom;
}

CRect CRect::Intersect(const CRect& other) const
{
    const int64_t left = std::max(X, other.X);
    const int64_t top = std::max(Y, other.Y);
    const int64_t right = std::min(int64_t{X} + Width, int64_t{other.X} + other.Width);
    const int64_t bottom = std::min(int64_t{Y} + Height, int64_t{other.Y} + other.Height);
    // Only a real gap is rejected. Spans 0 to 4 and 4 to 8 give left 4 and width 0, which keeps
    // its position.
    if (right - left < 0 || bottom - top < 0)
        return CRect();
    // A non-negative difference is at most either input's own size, so narrowing back to int loses
    // nothing.
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

CRectF::CRectF(float x, float y, int w, int h)
    : X(x), Y(y), Width(static_cast<float>(w)), Height(static_cast<float>(h))
{
}

CRectF::CRectF(const CRect& r)
    : X(static_cast<float>(r.X)), Y(static_cast<float>(r.Y)), Width(static_cast<float>(r.Width)),
      Height(static_cast<float>(r.Height))
{
}

CRectF CRectF::FromCorners(const CVector2& a, const CVector2& b)
{
    const float left = std::min(a.X, b.X);
    const float top = std::min(a.Y, b.Y);
    return CRectF(left, top, std::max(a.X, b.X) - left, std::max(a.Y, b.Y) - top);
}

bool CRectF::Contains(int x, int y) const
{
    // Floats hold integers exactly only up to 2^24; larger coordinates may round before the
    // comparison.
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return X <= fx && fx < X + Width && Y <= fy && fy < Y + Height;
}

CShortRect::CShortRect(const CRect& r)
    : X(static_cast<int16_t>(r.X)), Y(static_cast<int16_t>(r.Y)), Width(static_cast<int16_t>(r.Width)),
      Height(static_cast<int16_t>(r.Height))
{
}

void CShortRect::Clear()
{
    X = Y = Width = Height = 0;
}

} // namespace kt::core
