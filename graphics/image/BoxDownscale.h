#pragma once
#include <cstdint>

namespace kt::misc::imagelib {

// Shrinks 32-bit pixels by averaging each destination pixel's block of source pixels,
// every channel alike (alpha included). A side that grows takes one source pixel per
// destination pixel in that direction; nothing happens for an empty source or
// destination.
void BoxDownscale(const uint32_t* source, int sourceWidth, int sourceHeight, uint32_t* destination,
                  int destinationWidth, int destinationHeight);

} // namespace kt::misc::imagelib
