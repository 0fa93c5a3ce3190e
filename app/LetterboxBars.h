#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

namespace kt::core {

// The two black bars beside (or above and below) the logical screen when its aspect
// is kept, in logical coordinates: from the viewport's offset in the window, the logical
// size and the scale from logical to window pixels. The number of bars, 0 or 2.
int ComputeLetterboxBars(const CRect& viewport, const CPoint& sourceSize, const CVector2& scale, CRectF bars[2]);

} // namespace kt::core
