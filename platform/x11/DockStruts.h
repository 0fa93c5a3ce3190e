#pragma once
#include "platform/x11/ScreenGeometry.h"

#include <optional>

namespace kt::platform {

// Where the manager tells no work area (i3, awesome), the screen less what its docks keep
// for themselves (their panels' struts); nothing where it tells one, or on no X display.
std::optional<SScreenArea> AreaLeftByDocks();

} // namespace kt::platform
