/*
 * Decides whether a click lands on a visible part of a picture. PointOnDrawnQuad turns a point
 * into unit coordinates, PictureHitSize gives the size to scale them by, and HitsPicture tests the
 * resulting pixel.
 */
#include "graphics/PictureHit.h"

#include "core/decl/TextureAlphaDeclarations.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"

#include <cmath>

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
    // Asked again because the readback above may only now have found the file unreadable.
    if (texture->IsUnreadable())
        return true;
    const uint32_t* pixel = image.GetPixel(x, y, frame);
    // Alpha is the top byte, and the faintest value takes the click: 0x01000000 hits, 0x00FFFFFF
    // does not.
    return pixel && (*pixel >> 24) != 0;
}

bool PointOnDrawnQuad(const core::CQuad& quad, const core::CVector2& point, core::CVector2& unit)
{
    const core::CVector2& origin = quad.Corners[0];
    const core::CVector2 across = quad.Corners[1] - origin;
    const core::CVector2 down = quad.Corners[3] - origin;
    const core::CVector2 d = point - origin;
    const float area = across.X * down.Y - across.Y * down.X;
    if (std::fabs(area) < 1e-6f)
        return false;
    // Solves d = X * across + Y * down. With across (20, 0), down (0, 10) and d (5, 2) the area is
    // 200 and the result (0.25, 0.2). A mirrored quad has a negative area, and the signs cancel.
    unit = {(d.X * down.Y - d.Y * down.X) / area, (across.X * d.Y - across.Y * d.X) / area};
    // Written so that NaN fails too.
    return unit.X >= 0.0f && unit.X < 1.0f && unit.Y >= 0.0f && unit.Y < 1.0f;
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
