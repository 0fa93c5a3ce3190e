#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace kt::misc::imagelib {

// Writes 32-bit pixels (0xAARRGGBB, alpha dropped) as a baseline JPEG file of quality
// min(quality, 100); false when the file cannot be written.
bool SaveJpeg(const std::u16string& path, const uint32_t* pixels, int width, int height, int quality);

// Compresses the pixels as SaveJpeg does into a file the caller opened and closes; on
// failure reason holds the JPEG library's words.
bool WriteJpegFile(std::FILE* file, const uint32_t* pixels, int width, int height, int quality, std::string& reason);

} // namespace kt::misc::imagelib
