#pragma once
#include "platform/gpu/Result.h"

namespace kt::graphics {

// The one place failed device results are logged: true (and a line on "graphics" at the
// given level) when the result is a failure.
bool CheckResult(platform::gpu::Result result, const char* operation, int level);

} // namespace kt::graphics
