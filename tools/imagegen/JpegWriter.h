#pragma once
#include <string>

#include "tools/common/RgbaImage.h"

namespace kt::tools {

// Saves the picture as a baseline JPEG (quality 1 to 100). JPEG has no alpha: the
// pixels are laid over black.
bool WriteJpeg(const std::string& path, const RgbaImage& image, int quality, std::string& error);

} // namespace kt::tools
