#pragma once
#include "graphics/image/ImageDecoder.h"

#include <memory>
#include <string>

namespace kt::misc::imagelib {

// The decoder for a path's extension (the text from its last "."), compared without
// regard to case: ".png" or ".jpg"; null for any other and for a path without a ".".
std::unique_ptr<CImageDecoder> CreateDecoder(const char* path);

// The picture size of a PNG or JPEG file, read through the file system. On failure,
// why (when given) names the file read and what is wrong with it (see
// CImageDecoder::GetProblem).
bool QueryImageFile(const char* path, int& width, int& height, std::string* why = nullptr);
// The decoded pixels of a PNG or JPEG file, read through the file system; why as above.
bool LoadImageFile(const char* path, CImageBuffer& buffer, std::string* why = nullptr);

} // namespace kt::misc::imagelib
