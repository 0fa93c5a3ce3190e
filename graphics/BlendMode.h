#pragma once
#include <cstdint>

namespace kt::graphics {

enum EBlendMode : int32_t {
    BlendNone = 1,     // the source replaces the target
    BlendNormal = 2,   // the default: mixed by the source's alpha
    BlendAdditive = 3, // added, weighted by the source's alpha
};

} // namespace kt::graphics
