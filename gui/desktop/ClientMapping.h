#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

namespace kt::gui {

// How the main window's client area shows the 1024 x 768 logical screen: the game area
// in client pixels and client pixels per logical pixel. The desktop keeps the one clicks
// go through; the drawn pointer goes through the same.
struct SClientMapping {
    core::CRectF GameArea;
    core::CVector2 Scale{1.0f, 1.0f};

    // The edges count as inside.
    bool Contains(const core::CPoint& client) const;
    // Into the game area, truncated.
    core::CPoint Clamp(const core::CPoint& client) const;
    // Minus the game area's origin (truncated), divided by the scale, truncated; a scale
    // of 0 or NaN from a vanished window leaves that coordinate undivided.
    core::CPoint ToLogical(const core::CPoint& client) const;
    // Times the scale, truncated, plus the origin (truncated).
    core::CPoint ToClient(const core::CPoint& logical) const;
};

// Toward zero, limited to the int range; NaN gives 0.
int WholeTowardZero(float value);

} // namespace kt::gui
