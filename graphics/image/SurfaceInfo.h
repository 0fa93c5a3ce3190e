#pragma once
#include "core/decl/TextureDumpBuilder.h"

namespace kt::graphics {

// A texture file's size and format without decoding it: a name containing ".pvr" from
// its PVR header, any other as a picture (format 1). On failure info holds zeros.
bool ReadSurfaceInfo(const char* path, core::SSurfaceInfo& info);

} // namespace kt::graphics
