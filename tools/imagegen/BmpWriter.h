#pragma once
#include <string>

#include "tools/common/RgbaImage.h"

namespace kt::tools {

// Saves the picture as an uncompressed 24-bit BMP (the desktop-wallpaper format). BMP
// keeps no alpha here: the pixels are laid over black.
bool WriteBmp(const std::string& path, const RgbaImage& image, std::string& error);

} // namespace kt::tools
