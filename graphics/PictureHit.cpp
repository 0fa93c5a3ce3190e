#include "graphics/PictureHit.h"

#include "core/decl/TextureAlphaDeclarations.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"

namespace kt::graphics {

bool HitsPicture(CImage& image, const char* maskName, int x, int y, int frame)
{
    const core::CTextureAlphaDeclarations& masks = core::CTextureAlphaDeclarations::Instance();
    if (masks.IsLoaded())
        return masks.HitTest(maskName, x, y);
    const CTexture* texture = image.GetTexture();
    if (!texture)
        return false;
    if (!texture->GetCpuCopy() && !texture->IsUnreadable()) {
        // Once: the copy stays for the following tests. Reading it back loads the file,
        // which tells whether it can be read.
        image.PrepareReadback();
        image.ReadPixels();
    }
    if (texture->IsUnreadable())
        return true;
    const uint32_t* pixel = image.GetPixel(x, y, frame);
    return pixel && (*pixel >> 24) != 0;
}

core::CVector2 PictureHitSize(const CImage& image, const core::CVector2& drawn)
{
    const CTexture* texture = image.GetTexture();
    const bool measured = image.GetWidth() > 0 && image.GetHeight() > 0;
    if (!measured && texture && texture->IsUnreadable())
        return drawn;
    return {static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight())};
}

} // namespace kt::graphics
