/*
 * Keeps a picture's two halves: a counted reference to a texture and a frame table that is either
 * owned or borrowed. Copying, creating and destroying go through SetTexture and SetInfo or
 * DropInfo, which let go of what was held before. Pixels are reached through the texture's copy in
 * memory: PrepareReadback makes it, ReadPixels fills it, and GetPixel then points into it.
 */
#include "graphics/Image.h"

#include "graphics/Texture.h"

#include <cmath>

namespace kt::graphics {

CImage::~CImage()
{
    SetTexture(nullptr);
    DropInfo();
}

CImage::CImage(const CImage& other)
{
    *this = other;
}

CImage& CImage::operator=(const CImage& other)
{
    if (this == &other)
        return *this;
    SetTexture(other.m_Texture);
    // An owned table is freed with its image, so the copy needs a clone; a borrowed one is shared
    // by pointer and must outlive both images.
    if (other.m_Info && other.m_OwnsInfo)
        SetInfo(CImageInfo::Clone(*other.m_Info), true);
    else
        SetInfo(other.m_Info, false);
    return *this;
}

void CImage::CreateForTexture(CTexture* texture)
{
    SetTexture(texture);
    SetInfo(CImageInfo::AllocateStill(texture ? texture->GetWidth() : 0, texture ? texture->GetHeight() : 0), true);
}

void CImage::SetTexture(CTexture* texture)
{
    // The new reference is taken before the old one is released, so setting the same texture again
    // cannot drop its count to zero in between.
    if (texture)
        texture->AddRef();
    if (m_Texture)
        m_Texture->Release();
    m_Texture = texture;
}

void CImage::SetInfo(const CImageInfo* table, bool owned)
{
    if (table == m_Info) {
        m_OwnsInfo = owned;
        return;
    }
    DropInfo();
    m_Info = table;
    // A table inside the dump is never freed, whatever the caller says.
    m_OwnsInfo = table && owned && !(table->Flags & CImageInfo::FlagInDump);
}

void CImage::DropInfo()
{
    if (m_OwnsInfo)
        CImageInfo::Free(m_Info);
    m_Info = nullptr;
    m_OwnsInfo = false;
}

uint32_t* CImage::GetPixel(int x, int y, int frame) const
{
    if (!m_Texture || !m_Texture->GetCpuCopy())
        return nullptr;
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return nullptr;
    const CUvRect uv = GetFrameUV(frame);
    const int textureWidth = m_Texture->GetWidth();
    const int textureHeight = m_Texture->GetHeight();
    // In float, as the rectangles were made: 0.7f * 10 is texel 7.
    const double px = double(std::floor(static_cast<float>(textureWidth) * uv.Left)) + x;
    const double py = double(std::floor(static_cast<float>(textureHeight) * uv.Top)) + y;
    // A frame table that does not fit its texture (or holds no numbers) must not lead
    // outside the copy.
    if (!(px >= 0 && px < textureWidth && py >= 0 && py < textureHeight))
        return nullptr;
    // Rows follow one another: on a texture 64 texels wide, with a frame starting at texel (32,
    // 16), the point (3, 2) is at 18 * 64 + 35 = 1187.
    return m_Texture->GetCpuCopy() + size_t(py) * textureWidth + size_t(px);
}

void CImage::PrepareReadback()
{
    if (m_Texture && !m_Texture->GetCpuCopy())
        m_Texture->AllocateCpuCopy();
}

void CImage::ReadPixels()
{
    if (m_Texture)
        m_Texture->Readback();
}

void CImage::UploadCpuCopy()
{
    if (m_Texture)
        m_Texture->UploadCpuCopy();
}

void CImage::FreeCpuCopy()
{
    if (m_Texture)
        m_Texture->FreeCpuCopy();
}

void CImage::Unload()
{
    if (m_Texture)
        m_Texture->Unload();
}

} // namespace kt::graphics
