#include "graphics/image/BoxDownscale.h"

#include <algorithm>
#include <cmath>

namespace kt::misc::imagelib {

void BoxDownscale(const uint32_t* source, int sourceWidth, int sourceHeight, uint32_t* destination,
                  int destinationWidth, int destinationHeight)
{
    if (!source || !destination || sourceWidth <= 0 || sourceHeight <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0)
        return;
    const float ry = float(sourceHeight) / float(destinationHeight);
    const float rx = float(sourceWidth) / float(destinationWidth);
    // Growing would give blocks of no pixels (and a division by zero).
    const int blockH = std::max(1, int(ry));
    const int blockW = std::max(1, int(rx));
    for (int i = 0; i < destinationHeight; ++i) {
        const int top = std::min(int(std::floor(i * ry)), sourceHeight - blockH);
        for (int j = 0; j < destinationWidth; ++j) {
            const int left = std::min(int(std::floor(j * rx)), sourceWidth - blockW);
            uint64_t sums[4] = {0, 0, 0, 0};
            for (int y = top; y < top + blockH; ++y) {
                const uint32_t* row = source + size_t(y) * sourceWidth;
                for (int x = left; x < left + blockW; ++x) {
                    const uint32_t pixel = row[x];
                    sums[0] += pixel & 0xFF;
                    sums[1] += (pixel >> 8) & 0xFF;
                    sums[2] += (pixel >> 16) & 0xFF;
                    sums[3] += pixel >> 24;
                }
            }
            const uint64_t count = uint64_t(blockH) * uint64_t(blockW);
            destination[size_t(i) * destinationWidth + j] = uint32_t(
                (sums[0] / count) | (sums[1] / count) << 8 | (sums[2] / count) << 16 | (sums[3] / count) << 24);
        }
    }
}

} // namespace kt::misc::imagelib
