/*
 * Converts colours between packed ARGB values and separate channels, and multiplies or limits them
 * channel by channel. The channels are signed 16-bit, so they can hold values outside 0..255 until
 * Clamp is called.
 */
#include "core/math/Color.h"

#include <algorithm>

namespace kt::core {
namespace {

int16_t Channel(uint32_t argb, int shift)
{
    return static_cast<int16_t>((argb >> shift) & 0xFF);
}

// Limited to 0..255 before narrowing, so out-of-range channels cannot wrap.
int16_t Product(int16_t a, int16_t b)
{
    // 255 acts as one, and fractions are cut off: 128 * 128 / 255 = 64.25 gives 64.
    return static_cast<int16_t>(std::clamp(static_cast<int>(a * b / 255.0), 0, 255));
}

} // namespace

CColor::CColor(uint32_t argb)
    : R(Channel(argb, 16)), G(Channel(argb, 8)), B(Channel(argb, 0)), A(Channel(argb, 24))
{
}

CColor::CColor(int a, int r, int g, int b)
    : R(static_cast<int16_t>(r)), G(static_cast<int16_t>(g)), B(static_cast<int16_t>(b)), A(static_cast<int16_t>(a))
{
}

uint32_t CColor::ToArgb() const
{
    // Keeps the low 8 bits without limiting: 256 packs as 0 and -1 as 255, so call Clamp first if
    // channels may be out of range.
    const auto bits = [](int16_t c) { return static_cast<uint32_t>(c) & 0xFF; };
    return bits(A) << 24 | bits(R) << 16 | bits(G) << 8 | bits(B);
}

CColor CColor::Multiplied(const CColor& other) const
{
    return CColor(Product(A, other.A), Product(R, other.R), Product(G, other.G), Product(B, other.B));
}

void CColor::Clamp()
{
    for (int16_t* c : {&R, &G, &B, &A})
        *c = std::clamp<int16_t>(*c, 0, 255);
}

} // namespace kt::core
