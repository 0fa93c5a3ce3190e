#pragma once
#include <cstdint>
#include <memory>

namespace kt::misc::imagelib {

// The largest picture side the decoders accept; larger sizes are refused before any
// pixel memory is taken.
constexpr uint32_t kMaxImageSide = 8192;

// False, with a log line giving the picture's size and the limit, for a side above
// kMaxImageSide; format names the decoder ("PNG").
bool IsWithinSizeLimit(const char* format, uint32_t width, uint32_t height);

// A decoded picture: width x height pixels 0xAARRGGBB (bytes B, G, R, A in memory), rows
// top first, alpha 255 where the file has none.
class CImageBuffer {
public:
    int GetWidth() const { return static_cast<int>(m_Width); }
    int GetHeight() const { return static_cast<int>(m_Height); }
    uint32_t* GetPixels() { return m_Pixels.get(); }
    const uint32_t* GetPixels() const { return m_Pixels.get(); }

    // Pixel memory for a picture of that size, contents undefined; false for a size of 0
    // or above kMaxImageSide.
    bool Allocate(uint32_t width, uint32_t height);
    void Release();

private:
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::unique_ptr<uint32_t[]> m_Pixels;
};

} // namespace kt::misc::imagelib
