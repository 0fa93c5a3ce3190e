#pragma once
#include "core/math/Color.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <cstdint>

namespace kt::graphics {
class CImage;
class CRenderer;
}

namespace qe {
class CSceneObject;
}

namespace game {

// The HUD's animations ease with sin(elapsed x pi/2 / duration).
double EaseIn(int elapsedMs, int durationMs);

// The renderer's source size; 1024 x 768 without an application.
kt::core::CPoint GetLogicalScreenSize();

// White at the given alpha.
kt::core::CColor WhiteAt(int alpha);

// An image at natural size with its top left at (x, y); nothing without an image.
void DrawImageAt(kt::graphics::CRenderer& renderer, const kt::graphics::CImage* image, float x, float y,
                 const kt::core::CColor& colour = kt::core::CColor());
// Frame `frame` of a strip of `frames` equal pictures side by side, into the rectangle.
void DrawStripFrame(kt::graphics::CRenderer& renderer, const kt::graphics::CImage* image, int frames, int frame,
                    const kt::core::CRectF& destination);

// What the inventory and the held item show for an object: a group shows its child
// "__inv" (reported when missing: null), anything else itself.
qe::CSceneObject* GetItemPicture(qe::CSceneObject* object);
// Draws a picture object centred on the point: an image at natural size, a clip moved to
// the point and back, a group's "__inv" image (nothing when it has none).
void DrawPictureCentred(kt::graphics::CRenderer& renderer, qe::CSceneObject* picture,
                        const kt::core::CVector2& point, const kt::core::CColor& colour = kt::core::CColor());

// An object's label (its hint text, a string id in decimal) as the player reads it:
// "<empty_label>" for none or 0.
const char16_t* GetLabelText(const char* labelId);

} // namespace game
