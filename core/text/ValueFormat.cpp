/*
 * Turns numbers and value types into text through FormatString, components in a fixed order. The
 * float types share one path: FloatsToString hands its values to AppendFloat, which chooses the
 * precision for each one separately, so a vector of 2 and 0.25 reads "2 0.250".
 */
#include "core/text/ValueFormat.h"

#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/text/Format.h"

#include <cmath>
#include <initializer_list>

namespace kt::core {
namespace {

// Whole to the thousandth (computed in single precision) gets no decimals.
int FloatPrecision(float value)
{
    const float fraction = (value - std::trunc(value)) * 1000.0f;
    return fraction == 0.0f ? 0 : 3;
}

void AppendFloat(std::string& out, float value)
{
    // The blank goes before a value, not after it, so the text must start empty to have no blank
    // at either end.
    if (!out.empty())
        out += ' ';
    out += FormatString("%.*f", FloatPrecision(value), static_cast<double>(value));
}

std::string FloatsToString(std::initializer_list<float> values)
{
    std::string out;
    for (const float value : values)
        AppendFloat(out, value);
    return out;
}

} // namespace

std::string IntToString(int value)
{
    return FormatString("%d", value);
}

std::string BoolToString(bool value)
{
    return value ? "true" : "false";
}

std::string FloatToString(float value)
{
    return FloatsToString({value});
}

std::string Vector2ToString(const CVector2& value)
{
    return FloatsToString({value.X, value.Y});
}

std::string PointToString(const CPoint& value)
{
    return FormatString("%i %i", value.X, value.Y);
}

std::string Short2ToString(int16_t x, int16_t y)
{
    return FormatString("%i %i", x, y);
}

std::string RectFToString(const CRectF& value)
{
    // The last two numbers are the size, not the right and bottom edges.
    return FloatsToString({value.X, value.Y, value.Width, value.Height});
}

std::string QuadToString(const CQuad& value)
{
    const CVector2* c = value.Corners;
    return FloatsToString({c[0].X, c[0].Y, c[1].X, c[1].Y, c[2].X, c[2].Y, c[3].X, c[3].Y});
}

std::string ColorToString(const CColor& value)
{
    // An alpha of 0x80 or more makes the number negative: 0xFF000000 is written as -16777216.
    return FormatString("%d", static_cast<int32_t>(value.ToArgb()));
}

} // namespace kt::core
