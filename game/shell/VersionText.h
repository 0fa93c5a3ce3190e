#pragma once
#include <string>

namespace game {

// The three lines of the "--version" box: the game's revision, the framework's banner
// and the quest engine's banner.
std::u16string BuildVersionText();

// Whether the command line (the arguments after the program's name, joined by spaces)
// holds "--version" anywhere, even inside another word.
bool AsksForVersion(int argc, const char* const* argv);

} // namespace game
