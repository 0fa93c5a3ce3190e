#pragma once
#include "core/math/Quad.h"
#include "core/math/Vector2.h"

namespace kt::misc::anim {

// (x cos a - y sin a, x sin a + y cos a): the one rotation of the animation code.
core::CVector2 Rotate(const core::CVector2& v, float angle);

// An element's placement: an anchor, the quad of corner offsets from the anchor (its
// shape before rotation) and a rotation in radians.
struct CElementPlacement {
    core::CVector2 Position;
    core::CQuad Quad;
    float Rotation = 0.0f;

    // Each corner offset rotated, then moved by the position.
    core::CQuad GetWorldQuad() const;
    // The point at unit coordinates (u, v) of the screen quad.
    core::CVector2 ToWorld(float u, float v) const;
    // Unit coordinates of a point in the quad of corner offsets, each clamped to 0..1.
    core::CVector2 ToUnit(const core::CVector2& point) const;
};

class CClip;

// Turns keypoint values into screen values for a clip in absolute-transform mode;
// the identity leaves them alone.
struct CPlacementTransform {
    core::CVector2 Scale{1.0f, 1.0f};
    core::CVector2 Translation;
    core::CVector2 Pivot;
    float Angle = 0.0f;
    bool Identity = true;

    static CPlacementTransform MakeIdentity() { return CPlacementTransform(); }
    static CPlacementTransform FromClip(const CClip& clip);

    core::CVector2 TransformPoint(const core::CVector2& point) const;
    float TransformAngle(float angle) const { return Identity ? angle : angle + Angle; }
    // Corners are turned into the element's frame, scaled and turned back; not moved.
    core::CQuad TransformQuad(const core::CQuad& quad, float elementAngle) const;
};

} // namespace kt::misc::anim
