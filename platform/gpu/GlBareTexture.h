#pragma once
#include <cstdint>

namespace kt::platform::gpu {

// A plain OpenGL texture of 32-bit pixels (blue, green, red, alpha in memory), filled by
// one glTexSubImage2D per upload with nothing of the device layer around it: the anchor
// the upload benchmarks measure against. The OpenGL device's context must be current.
class CBareGlTexture {
public:
    CBareGlTexture(int width, int height);
    ~CBareGlTexture();
    CBareGlTexture(const CBareGlTexture&) = delete;
    CBareGlTexture& operator=(const CBareGlTexture&) = delete;

    bool IsValid() const { return m_Name != 0; }
    void Upload(const uint8_t* pixels);
    // Waits until the GPU has done everything asked of it.
    static void Finish();

private:
    unsigned m_Name = 0;
    int m_Width;
    int m_Height;
};

} // namespace kt::platform::gpu
