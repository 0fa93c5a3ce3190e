/*
 * Converts between an element's unit coordinates and the screen, and maps keypoint values through
 * a clip's size, flip, position and rotation. Quad corners are kept unrotated, as offsets from the
 * position, so rotation comes before the move. FromClip builds the transform that TransformPoint
 * and TransformQuad apply.
 */
#include "anim/Placement.h"

#include "anim/Clip.h"

#include <cmath>

namespace kt::misc::anim {

core::CVector2 Rotate(const core::CVector2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.X * c - v.Y * s, v.X * s + v.Y * c};
}

core::CQuad CElementPlacement::GetWorldQuad() const
{
    core::CQuad world;
    for (int i = 0; i < 4; ++i)
        world.Corners[i] = Rotate(Quad.Corners[i], Rotation) + Position;
    return world;
}

core::CVector2 CElementPlacement::ToWorld(float u, float v) const
{
    return GetWorldQuad().UnitCoordsToPoint(core::CVector2(u, v));
}

core::CVector2 CElementPlacement::ToUnit(const core::CVector2& point) const
{
    // Undoes GetWorldQuad in reverse order: the position comes off first, then the rotation.
    return Quad.PointToUnitCoords(Rotate(point - Position, -Rotation));
}

CPlacementTransform CPlacementTransform::FromClip(const CClip& clip)
{
    const core::CRectF& declared = clip.GetDeclaredRect();
    const uint32_t flip = clip.GetFlipFlags();
    CPlacementTransform t;
    // A flip makes the scale negative: size 200 over a declared width of 100 with bit 1 set gives
    // -2.
    const float fx = (flip & 1) ? -1.0f : 1.0f;
    const float fy = (flip & 2) ? -1.0f : 1.0f;
    // A declared extent of 0 would give an infinite scale: such an axis keeps scale 1.
    t.Scale = core::CVector2(declared.Width != 0.0f ? clip.GetSize().X / declared.Width * fx : fx,
                             declared.Height != 0.0f ? clip.GetSize().Y / declared.Height * fy : fy);
    t.Translation = clip.GetPosition();
    t.Pivot = core::CVector2(-(declared.X + declared.Width / 2), -(declared.Y + declared.Height / 2));
    t.Angle = clip.GetRotation();
    // The default is true, which would make the transform return its input.
    t.Identity = false;
    return t;
}

core::CVector2 CPlacementTransform::TransformPoint(const core::CVector2& point) const
{
    if (Identity)
        return point;
    const core::CVector2 p = point + Pivot;
    // The pivot has put the declared centre at the origin, so that centre lands on the clip's
    // position whatever the scale and angle.
    return Rotate(core::CVector2(p.X * Scale.X, p.Y * Scale.Y), Angle) + Translation;
}

core::CQuad CPlacementTransform::TransformQuad(const core::CQuad& quad, float elementAngle) const
{
    if (Identity)
        return quad;
    core::CQuad result;
    for (int i = 0; i < 4; ++i) {
        const core::CVector2 c = Rotate(quad.Corners[i], elementAngle);
        // The scale acts along the clip's axes, not the element's: at a quarter turn with scale
        // (2, 1), corner (10, 0) turns to (0, 10), is not stretched, and comes back as (10, 0).
        result.Corners[i] = Rotate(core::CVector2(c.X * Scale.X, c.Y * Scale.Y), -elementAngle);
    }
    return result;
}

} // namespace kt::misc::anim
