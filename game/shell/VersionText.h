#pragma once
#include <string>

namespace game {

// The three lines of the "--version" box: the game's revision, the framework's banner
// and the quest engine's banner.
std::u16string BuildVersionText();

} // namespace game
