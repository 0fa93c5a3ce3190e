#pragma once
// Small picture and texture files made by the tests themselves.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <lzo/lzo1x.h>
#include <string>
#include <vector>

namespace kt::graphics::test {

using Bytes = std::vector<uint8_t>;

// A PNG of the given colour type and depth; samples are big-endian per channel as PNG
// rows store them (the test gives each row's bytes).
struct SPngPicture {
    int Width = 0;
    int Height = 0;
    int ColorType = PNG_COLOR_TYPE_RGB;
    int BitDepth = 8;
    bool Interlaced = false;
    std::vector<png_color> Palette;
    std::vector<uint8_t> Transparency; // tRNS entries for palette pictures
    std::vector<Bytes> Rows;
};

inline void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes WritePng(const SPngPicture& picture)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No recovery point: a library error ends the test program.
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(picture.Width), png_uint_32(picture.Height), picture.BitDepth,
                 picture.ColorType, picture.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!picture.Palette.empty())
        png_set_PLTE(png, info, picture.Palette.data(), int(picture.Palette.size()));
    if (!picture.Transparency.empty())
        png_set_tRNS(png, info, picture.Transparency.data(), int(picture.Transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& row : picture.Rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG of interleaved R, G, B, A bytes, rows top first.
inline Bytes RgbaPng(int width, int height, const uint8_t* rgba)
{
    SPngPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.ColorType = PNG_COLOR_TYPE_RGB_ALPHA;
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        picture.Rows.emplace_back(rgba + y * stride, rgba + (y + 1) * stride);
    return WritePng(picture);
}

// JPEG bytes from interleaved samples of the given input colour space. stored picks the
// file's colour space (JCS_UNKNOWN: the library's choice); with fullChroma every
// component keeps full resolution.
inline Bytes CompressJpeg(int width, int height, int components, J_COLOR_SPACE input, const uint8_t* samples,
                          int quality, bool fullChroma, J_COLOR_SPACE stored = JCS_UNKNOWN, bool progressive = false)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = input;
    jpeg_set_defaults(&cinfo);
    if (stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&cinfo, stored);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    if (fullChroma)
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A JPEG of 1 (grey), 3 (RGB) or 4 (CMYK) components from interleaved samples (any other
// count: components of no known colour space); with ycck the CMYK samples are stored as
// YCCK. Full-resolution chroma keeps small test blocks exact enough.
inline Bytes WriteJpeg(int width, int height, int components, const Bytes& samples, bool ycck = false,
                       int quality = 100)
{
    const J_COLOR_SPACE spaces[] = {JCS_UNKNOWN, JCS_GRAYSCALE, JCS_UNKNOWN, JCS_RGB, JCS_CMYK};
    const J_COLOR_SPACE input = components <= 4 ? spaces[components] : JCS_UNKNOWN;
    const J_COLOR_SPACE stored = components == 4 ? (ycck ? JCS_YCCK : JCS_CMYK) : JCS_UNKNOWN;
    return CompressJpeg(width, height, components, input, samples.data(), quality, true, stored);
}

// A 64 x 64 colour JPEG of varied samples, baseline or progressive (its scans are all read
// before the first row comes out).
inline Bytes NoisyJpeg(bool progressive)
{
    Bytes samples(64 * 64 * 3);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7 + i / 192);
    return CompressJpeg(64, 64, 3, JCS_RGB, samples.data(), 90, true, JCS_UNKNOWN, progressive);
}

// Where the header libjpeg reads before the picture's rows ends: past the first scan's
// own header.
inline size_t JpegHeaderEnd(const Bytes& file)
{
    for (size_t i = 2; i + 3 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xDA)
            return i + 2 + (size_t(file[i + 2]) << 8 | file[i + 3]);
    }
    return file.size();
}

// A legacy PVR file: the 52-byte header, then the texels.
inline Bytes MakePvr(uint32_t pixelType, uint32_t width, uint32_t height, const Bytes& texels,
                     const char* tag = "PVR!")
{
    Bytes out(52, 0);
    const uint32_t fields[] = {52, height, width, 0, pixelType, uint32_t(texels.size())};
    std::memcpy(out.data(), fields, sizeof(fields));
    std::memcpy(out.data() + 44, tag, 4);
    out.insert(out.end(), texels.begin(), texels.end());
    return out;
}

// The ".pvrlzo" form: LZO1X data, 4 unused bytes, the stated unpacked size.
inline Bytes PackLzo(const Bytes& file, uint32_t statedSize)
{
    lzo_init();
    Bytes packed(file.size() + file.size() / 16 + 64 + 3);
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint length = packed.size();
    lzo1x_1_compress(file.data(), file.size(), packed.data(), &length, work.data());
    packed.resize(length);
    const uint32_t trailer[2] = {0, statedSize};
    const auto* bytes = reinterpret_cast<const uint8_t*>(trailer);
    packed.insert(packed.end(), bytes, bytes + sizeof(trailer));
    return packed;
}

inline Bytes PackLzo(const Bytes& file)
{
    return PackLzo(file, uint32_t(file.size()));
}

} // namespace kt::graphics::test
