#pragma once
#include <cstdint>
#include <type_traits>

namespace kt::core {

// A colour with channels 0 to 255; default opaque white.
struct CColor {
    int16_t R = 255;
    int16_t G = 255;
    int16_t B = 255;
    int16_t A = 255;

    CColor() = default;
    // From 0xAARRGGBB.
    explicit CColor(uint32_t argb);
    CColor(int a, int r, int g, int b);

    uint32_t ToArgb() const;
    // Channel-wise product scaled to 0..255.
    CColor Multiplied(const CColor& other) const;
    // Each channel limited to 0..255.
    void Clamp();
    bool IsOpaqueWhite() const { return R == 255 && G == 255 && B == 255 && A == 255; }

    bool operator==(const CColor& o) const { return R == o.R && G == o.G && B == o.B && A == o.A; }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

static_assert(sizeof(CColor) == 8 && std::is_trivially_copyable_v<CColor> && std::is_standard_layout_v<CColor>);

} // namespace kt::core
