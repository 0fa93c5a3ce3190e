/*
 * Computes how a source picture is scaled and placed on a screen, and maps window points back to
 * source coordinates. The forward step gives a scale and an offset; the backward step subtracts
 * the viewport's corner and divides by the scale.
 */
#include "graphics/ScreenFit.h"

#include "platform/window/PictureFit.h"

#include <algorithm>

namespace kt::graphics {

void CalculateAspect(core::CVector2& scale, core::CVector2& offset, int sourceWidth, int sourceHeight, int screenWidth,
                     int screenHeight, bool keepAspect)
{
    // Set first, so that the early return below leaves a neutral result.
    scale = core::CVector2(1.0f, 1.0f);
    offset = core::CVector2(0.0f, 0.0f);
    // A source without a width or height has nothing to scale (and must not divide).
    if (sourceWidth == 0 || sourceHeight == 0 || (sourceWidth == screenWidth && sourceHeight == screenHeight) ||
        screenWidth == 0 || screenHeight == 0)
        return;
    // Stretched over the whole screen, each axis gets its own scale: 800x600 on 1600x900 gives 2
    // and 1.5.
    platform::SPictureArea fit{0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (keepAspect)
        fit = platform::FitInProportion(sourceWidth, sourceHeight, screenWidth, screenHeight);
    offset = core::CVector2(fit.X, fit.Y);
    scale.X = fit.Width / static_cast<float>(sourceWidth);
    scale.Y = fit.Height / static_cast<float>(sourceHeight);
}

core::CVector2 WindowToLogicalClamped(const core::CPoint& window, const core::CRect& viewport,
                                      const core::CVector2& scale)
{
    const float left = static_cast<float>(viewport.X);
    const float top = static_cast<float>(viewport.Y);
    // A negative size counts as 0, because std::clamp needs its low bound not above its high one.
    const float right = left + static_cast<float>(std::max(viewport.Width, 0));
    const float bottom = top + static_cast<float>(std::max(viewport.Height, 0));
    // With the viewport at X 100, 800 wide, and scale 2, window x 50 becomes 0 and 500 becomes
    // 200.
    core::CVector2 point(std::clamp(static_cast<float>(window.X), left, right) - left,
                         std::clamp(static_cast<float>(window.Y), top, bottom) - top);
    if (scale.X != 0.0f)
        point.X /= scale.X;
    if (scale.Y != 0.0f)
        point.Y /= scale.Y;
    return point;
}

} // namespace kt::graphics
