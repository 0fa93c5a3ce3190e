#pragma once

namespace kt::graphics {

// A rectangle on a texture in texture coordinates: left, top, right, bottom.
struct CUvRect {
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
};

} // namespace kt::graphics
