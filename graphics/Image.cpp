#include "graphics/Image.h"

#include "graphics/Texture.h"

namespace kt::graphics {

CImage::~CImage()
{
    SetTexture(nullptr);
}

CImage::CImage(const CImage& other)
{
    *this = other;
}

CImage& CImage::operator=(const CImage& other)
{
    if (this != &other) {
        SetTexture(other.m_Texture);
        m_Frames = other.m_Frames;
        m_Width = other.m_Width;
        m_Height = other.m_Height;
    }
    return *this;
}

void CImage::CreateForTexture(CTexture* texture)
{
    SetTexture(texture);
    m_Frames.assign(1, CUvRect{0.0f, 0.0f, 1.0f, 1.0f});
    m_Width = texture ? texture->GetWidth() : 0;
    m_Height = texture ? texture->GetHeight() : 0;
}

void CImage::SetTexture(CTexture* texture)
{
    if (texture)
        texture->AddRef();
    if (m_Texture)
        m_Texture->Release();
    m_Texture = texture;
}

void CImage::SetLogicalSize(uint16_t width, uint16_t height)
{
    m_Width = width;
    m_Height = height;
}

CUvRect CImage::GetFrameUV(int frame) const
{
    if (m_Frames.empty())
        return {};
    const auto index = static_cast<unsigned>(frame);
    return index < m_Frames.size() ? m_Frames[index] : m_Frames[0];
}

CUvRect CImage::GetUVRect() const
{
    return m_Frames.empty() ? CUvRect{} : m_Frames[0];
}

} // namespace kt::graphics
