#pragma once
#include "graphics/image/ImageDecoder.h"

namespace kt::misc::imagelib {

// PNG pictures through libpng. Every kind of PNG is converted to 8-bit BGRA: palettes and
// grey expanded, transparency chunks made alpha, 16-bit channels cut to 8, interlaced
// pictures read pass by pass.
class CPNGDecoder : public CImageDecoder {
public:
    bool ReadHeader(const uint8_t* data, uint32_t size, int& width, int& height) override;
    bool Decode(const uint8_t* data, uint32_t size, CImageBuffer& buffer) override;
};

} // namespace kt::misc::imagelib
