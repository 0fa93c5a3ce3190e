#pragma once
#include "wrapper/src/MovieControl.h"

#include <string>
#include <string_view>

namespace wrapper {

// An uncompressed 24- or 32-bit BMP file (as the project's picture tool writes them) made
// opaque ARGB, rows top to bottom; false with the reason when it is not one.
bool DecodeBmp(std::string_view bytes, SMoviePicture& picture, std::string& why);

} // namespace wrapper
