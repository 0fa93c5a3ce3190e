/*
 * Flattens a picture to opaque pixels and hands them to the image library for compression. The
 * target is opened only after that, so an empty picture leaves a file already there untouched. A
 * failure after the opening removes the target and gives its reason in error.
 */
#include "tools/imagegen/JpegWriter.h"

#include "graphics/image/JpegWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kt::tools {

bool WriteJpeg(const std::string& path, const RgbaImage& image, int quality, std::string& error)
{
    if (image.Width() <= 0 || image.Height() <= 0) {
        error = "cannot write '" + path + "': the picture is empty";
        return false;
    }
    // Laid over black, as 0xFFRRGGBB pixels for the image library's writer.
    std::vector<uint32_t> pixels(static_cast<size_t>(image.Width()) * image.Height());
    const uint8_t* rgba = image.Data();
    for (size_t i = 0; i < pixels.size(); ++i) {
        const unsigned alpha = rgba[i * 4 + 3];
        uint32_t pixel = 0xFF000000u;
        // Adding 127 rounds the division by 255: channel 200 at alpha 128 gives 25727 / 255 = 100,
        // and alpha 255 keeps the channel as it is.
        for (int c = 0; c < 3; ++c)
            pixel |= static_cast<uint32_t>((rgba[i * 4 + c] * alpha + 127) / 255) << (16 - 8 * c);
        pixels[i] = pixel;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::string reason;
    const bool compressed =
        misc::imagelib::WriteJpegFile(file, pixels.data(), image.Width(), image.Height(), quality, reason);
    // Closing writes out the last buffered bytes and can fail on a full disk, so its result counts
    // too.
    const bool closed = std::fclose(file) == 0;
    if (!compressed || !closed) {
        std::remove(path.c_str());
        error = "cannot write '" + path + "': " + (compressed ? "the file could not be closed" : reason);
        return false;
    }
    return true;
}

} // namespace kt::tools
