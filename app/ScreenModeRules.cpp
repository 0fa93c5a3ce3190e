/*
 * Works only on the caller's values: picks a display mode, sizes a window's client and centres an
 * outer window. The functions share no state. The fit returns a client size while the centring
 * takes an outer one, so the frame must be added in between.
 */
#include "app/ScreenModeRules.h"

#include <algorithm>

namespace kt::core {

void MatchDisplayMode(const std::vector<graphics::CDisplayMode>& modes, int& width, int& height, bool& colour32)
{
    if (modes.empty())
        return;
    bool sizeMatched = false;
    for (const graphics::CDisplayMode& mode : modes) {
        const bool sameSize = (mode.Width == width && mode.Height == height) ||
                              (mode.Width == height && mode.Height == width);
        if (!sameSize)
            continue;
        // The search goes on, since a later entry may have the depth asked for.
        sizeMatched = true;
        if ((mode.Enabled != 0) == colour32)
            return;
    }
    if (sizeMatched) {
        colour32 = !colour32;
        return;
    }
    const graphics::CDisplayMode& last = modes.back();
    width = last.Width;
    height = last.Height;
    colour32 = last.Enabled != 0;
}

CRect FitWindowToWorkArea(const SWindowFitInput& input)
{
    const int outerWidth = static_cast<int>(static_cast<float>(input.OuterWidth) * input.ScaleX);
    const int outerHeight = static_cast<int>(static_cast<float>(input.OuterHeight) * input.ScaleY);
    const int width = static_cast<int>(static_cast<float>(input.Width) * input.ScaleX);
    const int height = static_cast<int>(static_cast<float>(input.Height) * input.ScaleY);
    if (input.WorkWidth >= outerWidth && input.WorkHeight >= outerHeight)
        return CRect(0, 0, width, height);

    // With a 1000 x 700 work area, a frame adding 10 x 30 and scale 1, this gives 975 x 655; at
    // 4:3 the width then drops to 873.
    int w = static_cast<int>(static_cast<float>(input.WorkWidth - (outerWidth - width)) - 15.0f * input.ScaleX);
    int h = static_cast<int>(static_cast<float>(input.WorkHeight - (outerHeight - height)) - 15.0f * input.ScaleY);
    // A work area smaller than the frame itself still gets a window.
    w = std::max(w, 1);
    // This also keeps a zero height out of the division below.
    h = std::max(h, 1);
    // Only the side too long for the aspect shrinks, so neither outgrows the room found above.
    if (static_cast<float>(w) / static_cast<float>(h) > input.Aspect)
        w = static_cast<int>(static_cast<float>(h) * input.Aspect);
    else
        h = static_cast<int>(static_cast<float>(w) / input.Aspect);
    return CRect(0, 0, std::max(w, 1), std::max(h, 1));
}

void CentreInWorkArea(const CRect& work, int outerWidth, int outerHeight, int& x, int& y)
{
    // An outer width of 1000 in an 800 wide area at 0 gives x = -100.
    x = work.Width / 2 + work.X - outerWidth / 2;
    y = work.Height / 2 + work.Y - outerHeight / 2;
}

} // namespace kt::core
