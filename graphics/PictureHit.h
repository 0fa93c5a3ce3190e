#pragma once
#include "core/math/Vector2.h"

namespace kt::graphics {

class CImage;

// Whether a click on the pixel (x, y) of a frame of the picture lands on it; the caller
// has made sure the point is within the picture. By the alpha masks when the game ships
// them (they go by the image's name, maskName), else by the picture's pixels, read back
// from its texture the first time. A picture whose file could not be read takes the
// click on its whole rectangle: what the player must click stays where it was placed.
bool HitsPicture(CImage& image, const char* maskName, int x, int y, int frame);

// The size to map a click into the picture by: the picture's own, or, for a picture
// whose file could not even be measured, the size it is drawn at.
core::CVector2 PictureHitSize(const CImage& image, const core::CVector2& drawn);

} // namespace kt::graphics
