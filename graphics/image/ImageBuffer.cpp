#include "graphics/image/ImageBuffer.h"

namespace kt::misc::imagelib {

bool CImageBuffer::Allocate(uint32_t width, uint32_t height)
{
    Release();
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // Every decoder writes each pixel, so the memory is not cleared first.
    m_Pixels.reset(new uint32_t[size_t(width) * height]);
    m_Width = width;
    m_Height = height;
    return true;
}

void CImageBuffer::Release()
{
    m_Pixels.reset();
    m_Width = 0;
    m_Height = 0;
}

} // namespace kt::misc::imagelib
