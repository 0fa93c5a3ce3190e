#pragma once
#include "core/math/Quad.h"
#include "core/math/Vector2.h"

namespace kt::graphics {

class CImage;

// Whether a click on the pixel (x, y) of a frame of the picture lands on it; the caller
// has made sure the point is within the picture. By the alpha masks when the game ships
// them (they go by the image's name, maskName), else by the picture's pixels, read back
// from its texture the first time. A picture whose file could not be read takes the
// click on its whole rectangle: what the player must click stays where it was placed.
bool HitsPicture(CImage& image, const char* maskName, int x, int y, int frame);

// Where a point falls on a picture drawn onto a quad whose corners are in the picture's
// order (top-left, top-right, bottom-right, bottom-left), as the renderer maps it: a
// mirrored or turned picture has its corners where drawing put them, so a click is read
// on the pixel the player sees. The unit coordinates from the top-left corner along its
// two edges (exact for the parallelograms a placed rectangle makes); false outside, NaN
// included, and for a quad of no area.
bool PointOnDrawnQuad(const core::CQuad& quad, const core::CVector2& point, core::CVector2& unit);

// The size to map a click into the picture by: the picture's own, or, for a picture
// whose file could not even be measured, the size it is drawn at.
core::CVector2 PictureHitSize(const CImage& image, const core::CVector2& drawn);

} // namespace kt::graphics
