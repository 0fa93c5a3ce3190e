/*
 * Writes a picture to a PNG file through libpng's simplified interface, refusing an empty one
 * before libpng is called.
 */
#include "tools/common/PngWriter.h"

#include <png.h>

#include <cstring>

namespace kt::tools {

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error)
{
    if (image.Width() <= 0 || image.Height() <= 0) {
        error = "cannot write '" + path + "': the picture is empty";
        return false;
    }
    png_image png;
    // libpng requires the structure cleared, its opaque pointer null, before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // Row stride 0 means rows packed without gaps, four bytes a pixel.
    const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.Data(), 0, nullptr) != 0;
    if (!ok)
        error = "cannot write '" + path + "': " + png.message;
    png_image_free(&png);
    return ok;
}

} // namespace kt::tools
