#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

namespace kt::graphics {

// Fits a source size (a x b) onto a screen (c x d): the scale from source to screen and,
// when keeping the aspect ratio, the offset of the centred picture (bars on the two
// other sides). A ratio within 0.001 of the screen's needs no bars.
void CalculateAspect(core::CVector2& scale, core::CVector2& offset, int sourceWidth, int sourceHeight, int screenWidth,
                     int screenHeight, bool keepAspect);

// A point of the window (pixels) on the logical screen: kept inside the fitted picture
// (the viewport), then divided by the scale, so that a pointer over a bar stands on the
// picture's nearest edge.
core::CVector2 WindowToLogicalClamped(const core::CPoint& window, const core::CRect& viewport,
                                      const core::CVector2& scale);

} // namespace kt::graphics
