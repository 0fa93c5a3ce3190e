#pragma once
#include <string>
#include <string_view>

namespace kt::core {

// Files the game writes in text mode (the log, the player's settings and profiles) end
// their lines with CR LF on disk, as they always have; readers rely on nothing else.
std::string ToTextMode(std::string_view text);

} // namespace kt::core
