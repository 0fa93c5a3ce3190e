#pragma once
#include "platform/gpu/Types.h"

#include <cstdint>

namespace kt::graphics {

// Texture format ids of the texture records (1 = 32-bit ARGB).
enum ETextureFormatId : uint8_t {
    FormatArgb8888 = 1,
    FormatDxt1 = 11,
    FormatDxt3 = 13,
    FormatDxt5 = 15,
};

// Bits per texel of a format id; 0 for an id outside the table.
int BitsPerPixel(int formatId);
// The device format of an id; Unknown for ids the device cannot hold.
platform::gpu::EFormat DeviceFormatOf(int formatId);
bool IsBlockFormat(int formatId);

} // namespace kt::graphics
