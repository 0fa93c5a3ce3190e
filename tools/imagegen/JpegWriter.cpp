#include "tools/imagegen/JpegWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace kt::tools {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The library's default would end the process.
void OnError(j_common_ptr info)
{
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Everything that must survive a long jump is made before it and holds no destructor
// that the jump would skip.
bool Compress(std::FILE* file, const uint8_t* rgb, int width, int height, int quality, char* message)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool WriteJpeg(const std::string& path, const RgbaImage& image, int quality, std::string& error)
{
    if (image.Width() <= 0 || image.Height() <= 0) {
        error = "cannot write '" + path + "': the picture is empty";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(image.Width()) * image.Height() * 3);
    const uint8_t* rgba = image.Data();
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        const unsigned alpha = rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<uint8_t>((rgba[i * 4 + c] * alpha + 127) / 255);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    char message[JMSG_LENGTH_MAX] = {};
    const bool compressed = Compress(file, rgb.data(), image.Width(), image.Height(), quality, message);
    const bool closed = std::fclose(file) == 0;
    if (!compressed || !closed) {
        std::remove(path.c_str());
        error = "cannot write '" + path + "': " + (compressed ? "the file could not be closed" : message);
        return false;
    }
    return true;
}

} // namespace kt::tools
