#pragma once
#include <string>

#include "tools/common/FreeTypeFace.h"
#include "tools/common/RgbaImage.h"

namespace kt::tools {

// Draws one line of UTF-8 text at `pixelSize`, kerned. Its box is as wide as the pen
// travels and reaches from the font's ascender to its descender; (x, y) is the box's
// top-left corner, or its centre when `centred`.
bool DrawTextLine(RgbaImage& image, FreeTypeFace& face, int pixelSize, const std::string& utf8,
                  float x, float y, bool centred, Rgba colour, std::string& error);

} // namespace kt::tools
