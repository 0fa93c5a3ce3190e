/*
 * Builds a complete 24-bit BMP in memory and writes it in one go. The headers give sizes worked
 * out beforehand, so the pixel loop has to produce exactly rowSize bytes for each row. Numbers are
 * stored low byte first through Put16 and Put32.
 */
#include "tools/imagegen/BmpWriter.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace kt::tools {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The low half goes first: 0x00000136 is stored as 36 01 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Adding 127 rounds to the nearest value instead of down. Alpha 255 returns the channel unchanged
// and alpha 0 gives black; 200 at alpha 128 gives 100.
uint8_t OverBlack(uint8_t channel, uint8_t alpha)
{
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

} // namespace

bool WriteBmp(const std::string& path, const RgbaImage& image, std::string& error)
{
    const uint32_t width = static_cast<uint32_t>(image.Width());
    const uint32_t height = static_cast<uint32_t>(image.Height());
    // Five pixels take 15 bytes, and (15 + 3) with the low two bits cleared is 16, so one padding
    // byte follows.
    const uint32_t rowSize = (width * 3 + 3) & ~3u; // rows are padded to four bytes
    const uint32_t pixelBytes = rowSize * height;
    std::vector<uint8_t> out;
    // 54 is the 14-byte file header plus the 40-byte info header.
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes); // file size
    Put32(out, 0);
    Put32(out, 54); // pixel data offset
    Put32(out, 40); // info header size
    Put32(out, width);
    Put32(out, height); // positive: rows bottom to top
    Put16(out, 1);      // planes
    Put16(out, 24);     // bits a pixel
    Put32(out, 0);      // no compression
    Put32(out, pixelBytes);
    Put32(out, 2835); // 72 dots per inch, in dots per metre
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Compares before it decrements, so the unsigned counter visits height - 1 down to 0 and a
    // height of 0 skips the loop.
    for (uint32_t row = height; row-- > 0;) {
        const size_t start = out.size();
        for (uint32_t x = 0; x < width; ++x) {
            const Rgba pixel = image.Get(static_cast<int>(x), static_cast<int>(row));
            // BMP stores the channels as blue, green, red.
            out.push_back(OverBlack(pixel.b, pixel.a));
            out.push_back(OverBlack(pixel.g, pixel.a));
            out.push_back(OverBlack(pixel.r, pixel.a));
        }
        out.resize(start + rowSize, 0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so an error that shows only then is still caught by the test
    // below.
    file.close();
    if (!file) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace kt::tools
