#pragma once
#include "graphics/image/ImageDecoder.h"

#include <memory>

namespace kt::misc::imagelib {

// The decoder for a path's extension (the text from its last "."), compared without
// regard to case: ".png" or ".jpg"; null for any other and for a path without a ".".
std::unique_ptr<CImageDecoder> CreateDecoder(const char* path);

// The picture size of a PNG or JPEG file, read through the file system.
bool QueryImageFile(const char* path, int& width, int& height);
// The decoded pixels of a PNG or JPEG file, read through the file system.
bool LoadImageFile(const char* path, CImageBuffer& buffer);

} // namespace kt::misc::imagelib
