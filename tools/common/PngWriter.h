#pragma once
#include <string>

#include "tools/common/RgbaImage.h"

namespace kt::tools {

// Saves the picture as an 8-bit RGBA PNG. On failure the error names the file and the cause.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);

} // namespace kt::tools
