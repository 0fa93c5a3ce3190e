#pragma once
#include "graphics/image/ImageDecoder.h"

namespace kt::misc::imagelib {

// JPEG pictures through libjpeg. Colour, grey and CMYK (also YCCK) pictures all come out
// as 32-bit pixels with alpha 255; a file cut short is refused as "is cut short".
class CJPEGDecoder : public CImageDecoder {
public:
    bool ReadHeader(const uint8_t* data, uint32_t size, int& width, int& height) override;
    bool Decode(const uint8_t* data, uint32_t size, CImageBuffer& buffer) override;
};

} // namespace kt::misc::imagelib
