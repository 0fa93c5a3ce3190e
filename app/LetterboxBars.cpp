/*
 * Turns a viewport offset into two rectangles just outside the logical screen, trying the left and
 * right pair first.
 */
#include "app/LetterboxBars.h"

namespace kt::core {

int ComputeLetterboxBars(const CRect& viewport, const CPoint& sourceSize, const CVector2& scale, CRectF bars[2])
{
    const float width = static_cast<float>(sourceSize.X);
    const float height = static_cast<float>(sourceSize.Y);
    if (viewport.X > 0 && scale.X > 0.0f) {
        // An offset of 160 at scale 2 gives bars 80 wide, at x = -80 and x = width.
        const float side = static_cast<float>(viewport.X) / scale.X;
        bars[0] = CRectF(-side, 0.0f, side, height);
        bars[1] = CRectF(width, 0.0f, side, height);
        return 2;
    }
    if (viewport.Y > 0 && scale.Y > 0.0f) {
        const float side = static_cast<float>(viewport.Y) / scale.Y;
        bars[0] = CRectF(0.0f, -side, width, side);
        bars[1] = CRectF(0.0f, height, width, side);
        return 2;
    }
    return 0;
}

} // namespace kt::core
