/*
 * Decodes a BMP file held in memory into opaque ARGB pixels. Little-endian header fields are read
 * first, then the format, the size and the extent of the pixel data are checked, and only then is
 * the picture changed, so a refused file leaves it as it was.
 */
#include "wrapper/src/BmpPicture.h"

#include <cstdint>
#include <cstdlib>

namespace wrapper {
namespace {

// Larger pictures than any screen are refused before anything is allocated.
constexpr int32_t kMaxSide = 4096;

uint32_t Read32(std::string_view bytes, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

uint16_t Read16(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

} // namespace

bool DecodeBmp(std::string_view bytes, SMoviePicture& picture, std::string& why)
{
    constexpr size_t kHeaders = 54;
    // Read16 and Read32 do no bounds checks; this size test covers the header fields read below.
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M') {
        why = "not a BMP file";
        return false;
    }
    const uint32_t offset = Read32(bytes, 10);
    const int32_t width = static_cast<int32_t>(Read32(bytes, 18));
    const int32_t signedHeight = static_cast<int32_t>(Read32(bytes, 22));
    const uint16_t bits = Read16(bytes, 28);
    if (Read32(bytes, 14) < 40 || Read32(bytes, 30) != 0 || (bits != 24 && bits != 32)) {
        why = "only uncompressed 24- and 32-bit BMP pictures are shown";
        return false;
    }
    // A negative height stores the rows top to bottom.
    const bool topDown = signedHeight < 0;
    // INT32_MIN has no positive counterpart in 32 bits, so it becomes 0 and the range check
    // refuses it.
    const int32_t height = topDown ? (signedHeight == INT32_MIN ? 0 : -signedHeight) : signedHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        why = "picture size " + std::to_string(width) + " x " + std::to_string(signedHeight) + " out of range";
        return false;
    }
    const size_t pixelBytes = bits / 8;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
    const size_t rowSize = (static_cast<size_t>(width) * pixelBytes + 3) & ~size_t{3};
    // The offset is compared first because the unsigned subtraction would wrap if it lay past the
    // end.
    if (offset > bytes.size() || (bytes.size() - offset) / rowSize < static_cast<size_t>(height)) {
        why = "the pixels end early";
        return false;
    }
    picture.Width = width;
    picture.Height = height;
    picture.Argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
        // Bottom-up files store the last row first: with height 3, output row 0 comes from stored
        // row 2.
        const size_t stored = topDown ? row : height - 1 - row;
        const size_t start = offset + stored * rowSize;
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = start + static_cast<size_t>(x) * pixelBytes;
            const auto channel = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
            // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
            picture.Argb[static_cast<size_t>(row) * width + x] =
                0xFF000000u | channel(2) << 16 | channel(1) << 8 | channel(0);
        }
    }
    return true;
}

} // namespace wrapper
