#pragma once
#include "core/math/Color.h"
#include "core/settings/SettingsGroup.h"

namespace kt::core {

// A colour attribute as the templates and quest data write it: "#A R G B" (channels not
// given stay 255) or a decimal 0xAARRGGBB. An empty or absent value gives every channel 0.
// Returns out.
CColor& ReadColorAttribute(const CSettingsGroup& group, CColor& out, const CNameString88& key);

} // namespace kt::core
