#pragma once
#include <cstdint>
#include <vector>

namespace kt::core {

// A binary PPM ("P6") of 0xAARRGGBB pixels, top row first: a picture any tool can read
// and a script can index by byte offset (the header is "P6\n<w> <h>\n255\n").
std::vector<uint8_t> EncodePpm(const uint32_t* pixels, int width, int height);

} // namespace kt::core
