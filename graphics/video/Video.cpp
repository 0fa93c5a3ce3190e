/*
 * Keeps the texture a video is shown in and the image that draws it. A player creates the texture
 * when it knows the picture size, uploads 32-bit pixels into it and has DrawImage stretch it on
 * the screen. The shorter Draw calls fill in a default colour or size and pass on to the full
 * Draw, which the player's class supplies.
 */
#include "graphics/video/Video.h"

#include "core/diag/Log.h"
#include "core/math/Rect.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <cstdio>

namespace kt::graphics {

CVideo::~CVideo() = default;

void CVideo::Draw(CRenderer& renderer, float x, float y, float width, float height)
{
    Draw(renderer, x, y, width, height, core::CColor());
}

// DrawImage reads the negative sizes as the texture's own.
void CVideo::Draw(CRenderer& renderer, float x, float y) { Draw(renderer, x, y, -1.0f, -1.0f, core::CColor()); }

bool CVideo::CreateTexture(int width, int height)
{
    // An existing texture is kept whatever size is asked for; another size needs ReleaseTexture
    // first.
    if (m_Texture)
        return true;
    if (width <= 0 || height <= 0)
        return false;
    m_Texture = CTextureManager::Instance().CreateDynamicTexture(width, height);
    if (!m_Texture) {
        m_Image.CreateForTexture(nullptr);
        return false;
    }
    m_Image.CreateForTexture(m_Texture);
    return true;
}

void CVideo::ReleaseTexture()
{
    if (!m_Texture)
        return;
    // The image drops the texture before the collection, so it no longer refers to it by then.
    m_Image.SetTexture(nullptr);
    m_Texture = nullptr;
    CTextureManager::Instance().CollectUnused();
}

void CVideo::UploadFrame(const uint8_t* pixels)
{
    // No size is passed along, so the buffer must hold four bytes for each pixel of the texture.
    if (m_Texture && pixels)
        m_Texture->Upload(reinterpret_cast<const uint32_t*>(pixels));
}

void CVideo::DrawImage(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& colour)
{
    if (!m_Texture)
        return;
    core::CRectF rect;
    rect.X = x;
    rect.Y = y;
    // Each side is decided by itself: -1 by 200 keeps the texture's width and stretches only the
    // height.
    rect.Width = width < 0.0f ? float(m_Texture->GetWidth()) : width;
    rect.Height = height < 0.0f ? float(m_Texture->GetHeight()) : height;
    renderer.DrawImageStretched(&m_Image, rect, -1, colour);
}

bool CVideo::HaveSameSize(int colourWidth, int colourHeight, int alphaWidth, int alphaHeight,
                          const char* colourFileName, const char* alphaFileName)
{
    if (colourWidth == alphaWidth && colourHeight == alphaHeight)
        return true;
    std::printf("Video \"%s\" and alpha video \"%s\" has diffrent width or height\n", colourFileName, alphaFileName);
    core::CLog::Instance().Print("video", core::LogError,
                                 "Video \"%s\" and alpha video \"%s\" has diffrent width or height", colourFileName,
                                 alphaFileName);
    return false;
}

} // namespace kt::graphics
