#pragma once
#include <cstdint>
#include <string>

namespace kt::core {

// The title made when "game.xml" gives none: the product, a blank, then the full version
// or else the version as major.minor from major * 100 + minor (105 is "1.5", 110 "1.10").
std::u16string BuildWindowTitle(const std::u16string& product, const std::u16string& fullVersion, uint32_t version);

} // namespace kt::core
