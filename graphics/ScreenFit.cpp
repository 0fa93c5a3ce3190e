#include "graphics/ScreenFit.h"

namespace kt::graphics {

void CalculateAspect(core::CVector2& scale, core::CVector2& offset, int sourceWidth, int sourceHeight, int screenWidth,
                     int screenHeight, bool keepAspect)
{
    scale = core::CVector2(1.0f, 1.0f);
    offset = core::CVector2(0.0f, 0.0f);
    // A source without a width or height has nothing to scale (and must not divide).
    if (sourceWidth == 0 || sourceHeight == 0 || (sourceWidth == screenWidth && sourceHeight == screenHeight) ||
        screenWidth == 0 || screenHeight == 0)
        return;
    int width = screenWidth;
    int height = screenHeight;
    if (keepAspect) {
        const float source = static_cast<float>(sourceWidth) / static_cast<float>(sourceHeight);
        const float screen = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
        if (screen - source > 0.001f) {
            const int used = static_cast<int>(static_cast<float>(height) * source);
            offset.X = static_cast<float>(width - used) / 2.0f;
            width = used;
        } else if (source - screen > 0.001f) {
            const int used = static_cast<int>(static_cast<float>(width) / source);
            offset.Y = static_cast<float>(height - used) / 2.0f;
            height = used;
        }
    }
    scale.X = static_cast<float>(width) / static_cast<float>(sourceWidth);
    scale.Y = static_cast<float>(height) / static_cast<float>(sourceHeight);
}

} // namespace kt::graphics
