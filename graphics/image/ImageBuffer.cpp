#include "graphics/image/ImageBuffer.h"

#include "core/diag/Log.h"

namespace kt::misc::imagelib {

bool IsWithinSizeLimit(const char* format, uint32_t width, uint32_t height)
{
    if (width <= kMaxImageSide && height <= kMaxImageSide)
        return true;
    core::CLog::Instance().Print("imagelib", core::LogError,
                                 "%s: the picture is %u x %u pixels, larger than the limit of %u x %u", format, width,
                                 height, kMaxImageSide, kMaxImageSide);
    return false;
}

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
