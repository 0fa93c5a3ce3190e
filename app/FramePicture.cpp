/*
 * Packs 32-bit pixels into one byte vector: a text header, then three bytes a pixel.
 */
#include "app/FramePicture.h"

#include <string>

namespace kt::core {

std::vector<uint8_t> EncodePpm(const uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return {};
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    // Both factors are widened first, so the product is not computed in int.
    const size_t count = size_t(width) * size_t(height);
    bytes.reserve(bytes.size() + count * 3);
    for (size_t i = 0; i < count; ++i) {
        // The casts keep the low eight bits: 0x80123456 gives 0x12, 0x34, 0x56.
        bytes.push_back(static_cast<uint8_t>(pixels[i] >> 16));
        bytes.push_back(static_cast<uint8_t>(pixels[i] >> 8));
        bytes.push_back(static_cast<uint8_t>(pixels[i]));
    }
    return bytes;
}

} // namespace kt::core
