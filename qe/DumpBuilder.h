#pragma once
#include "core/math/Color.h"
#include "core/settings/SettingsGroup.h"

namespace qe {

// Builds the quest engine's binary dumps from their XML sources.
class CDumpBuilder {
public:
    // The colour attribute reader shared by the quest dumps and the widget templates:
    // "#A R G B" or a decimal 0xAARRGGBB; an empty or absent value gives every channel 0.
    static kt::core::CColor& ReadColorAttribute(const kt::core::CSettingsGroup& group, kt::core::CColor& out,
                                                const kt::core::CNameString88& key);
};

} // namespace qe
