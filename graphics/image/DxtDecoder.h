#pragma once
#include <cstdint>

namespace kt::graphics {

// Decodes DXT1, DXT3 or DXT5 blocks (format ids 11, 13, 15) into width x height pixels
// 0xAARRGGBB, for devices without the compressed formats. False for another format or
// when size holds fewer blocks than the picture needs.
bool DecodeDxt(int formatId, const uint8_t* blocks, uint64_t size, uint32_t width, uint32_t height,
               uint32_t* pixels);

} // namespace kt::graphics
