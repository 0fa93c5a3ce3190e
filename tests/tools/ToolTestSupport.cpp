/*
 * Decodes PNG and JPEG files into RgbaImage and runs the two generator tools in process, keeping
 * their exit code and printed text. ReadPng relies on libpng's simplified API. ReadJpeg opens the
 * file itself and hands it to Decompress, where JpegErrors and OnJpegError turn a fatal libjpeg
 * error into a false return. Both readers assign the caller's image only once decoding has
 * succeeded, so a failure leaves it as it was.
 */
#include "ToolTestSupport.h"

#include <png.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/fontgen/FontGenCommand.h"
#include "tools/imagegen/ImageGenCommand.h"

namespace kt::tools::testing {

bool ReadPng(const fs::path& path, RgbaImage& image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Set between the begin and finish calls: it makes libpng convert to 8-bit RGBA and
    // PNG_IMAGE_SIZE count four bytes a pixel, so a 5x2 picture needs 40.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image = RgbaImage(static_cast<int>(png.width), static_cast<int>(png.height));
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * image.Width() + x) * 4];
            image.Set(x, y, {p[0], p[1], p[2], p[3]});
        }
    }
    return true;
}

namespace {

struct JpegErrors {
    // Must stay the first member, since OnJpegError casts a pointer to it back to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    // error_exit must not return to libjpeg; the default one ends the process, and the test run
    // with it.
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

bool Decompress(std::FILE* file, int& width, int& height, std::vector<uint8_t>& rgb)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header picks a default colour space, so this comes after it and before
    // jpeg_start_decompress.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    rgb.resize(static_cast<size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        // Each read advances output_scanline, which ends the loop and places the next row: row 2
        // of a 5-wide picture starts at byte 30.
        JSAMPROW row = &rgb[static_cast<size_t>(info.output_scanline) * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

ToolRun Run(int (*tool)(const std::vector<std::string>&, std::ostream&, std::ostream&),
            const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.exitCode = tool(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace

bool ReadJpeg(const fs::path& path, RgbaImage& image)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const bool ok = Decompress(file, width, height, rgb);
    // Closed before the result is looked at, so a failed decode leaks no handle.
    std::fclose(file);
    if (!ok)
        return false;
    image = RgbaImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            image.Set(x, y, {p[0], p[1], p[2], 255});
        }
    }
    return true;
}

ToolRun RunFontGenTool(const std::vector<std::string>& args)
{
    return Run(&RunFontGen, args);
}

ToolRun RunImageGenTool(const std::vector<std::string>& args)
{
    return Run(&RunImageGen, args);
}

} // namespace kt::tools::testing
