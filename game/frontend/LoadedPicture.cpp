/*
 * Turns a picture file into a texture behind a CImage in two passes: the size is queried and
 * checked first, and only then are the pixels decoded and uploaded. Load drops the former picture
 * before anything else, so after a failure there is no image, and m_Problem tells why.
 */
#include "game/frontend/LoadedPicture.h"

#include "core/fs/FileSystem.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/image/ImageLib.h"

namespace game {

using namespace kt;

namespace {

constexpr int kSmallestSide = 2;

} // namespace

CLoadedPicture::CLoadedPicture() = default;

CLoadedPicture::~CLoadedPicture()
{
    Release();
}

bool CLoadedPicture::Load(const std::string& path, std::string& error)
{
    Release();
    // Assumed until the end: each early return leaves this value unless it sets a more exact one,
    // and None comes only after the upload.
    m_Problem = EProblem::Unreadable;
    int width = 0;
    int height = 0;
    if (!misc::imagelib::QueryImageFile(path.c_str(), width, height, &error)) {
        if (!core::CFileSystem::Instance().FileExists(path.c_str()))
            m_Problem = EProblem::Missing;
        return false;
    }
    // 2 x 64 is refused, 3 x 3 is taken.
    if (width <= kSmallestSide || height <= kSmallestSide) {
        m_Problem = EProblem::TooSmall;
        error = path + " is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; both sides must be above 2";
        return false;
    }
    misc::imagelib::CImageBuffer pixels;
    if (!misc::imagelib::LoadImageFile(path.c_str(), pixels, &error))
        return false;
    // The texture is made with the size queried earlier, so pixels of another size would not fit
    // it.
    if (pixels.GetWidth() != width || pixels.GetHeight() != height) {
        error = path + " changed while it was read";
        return false;
    }
    graphics::CTexture* texture = graphics::CTextureManager::Instance().CreateDynamicTexture(width, height);
    if (!texture) {
        error = path + ": no texture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    m_Image = std::make_unique<graphics::CImage>();
    m_Image->CreateForTexture(texture);
    texture->Upload(pixels.GetPixels());
    m_Problem = EProblem::None;
    return true;
}

void CLoadedPicture::Release()
{
    if (!m_Image)
        return;
    // The image goes first, so that it no longer holds its texture when unused ones are collected.
    m_Image.reset();
    graphics::CTextureManager::Instance().CollectUnused();
}

} // namespace game
