#pragma once
#include <cstdint>
#include <string>

namespace kt::core {

struct CVector2;
struct CPoint;
struct CRectF;
struct CQuad;
struct CColor;

// Attribute texts of numbers and value types, in the forms the settings readers take
// back. Floats are written with three decimals, or none when the value is whole to
// the thousandth ("2", "2.500", "0.250").
std::string IntToString(int value);
std::string BoolToString(bool value);
std::string FloatToString(float value);
std::string Vector2ToString(const CVector2& value);
std::string PointToString(const CPoint& value);
std::string Short2ToString(int16_t x, int16_t y);
std::string RectFToString(const CRectF& value);
std::string QuadToString(const CQuad& value);
// The packed 0xAARRGGBB value as a signed number.
std::string ColorToString(const CColor& value);

} // namespace kt::core
