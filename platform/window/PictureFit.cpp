/*
 * Finds the largest centred rectangle of a picture's proportions in an area by comparing the two
 * width-to-height ratios and shrinking one side at most.
 */
#include "platform/window/PictureFit.h"

namespace kt::platform {

SPictureArea FitInProportion(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    SPictureArea fit{0.0f, 0.0f, static_cast<float>(areaWidth), static_cast<float>(areaHeight)};
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return fit;
    const float picture = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    const float area = static_cast<float>(areaWidth) / static_cast<float>(areaHeight);
    if (area - picture > 0.001f) {
        // 800 x 600 in 1920 x 1080 is 1.333 against 1.778: the width becomes 1440 and X 240.
        const int used = static_cast<int>(static_cast<float>(areaHeight) * picture);
        fit.X = static_cast<float>(areaWidth - used) / 2.0f;
        fit.Width = static_cast<float>(used);
    } else if (picture - area > 0.001f) {
        // 1920 x 1080 in 1024 x 768 gets the height 576 and Y 96.
        const int used = static_cast<int>(static_cast<float>(areaWidth) / picture);
        fit.Y = static_cast<float>(areaHeight - used) / 2.0f;
        fit.Height = static_cast<float>(used);
    }
    return fit;
}

} // namespace kt::platform
