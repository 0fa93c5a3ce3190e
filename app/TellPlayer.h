#pragma once
#include <string>

namespace kt::core {

// What the player must read though message boxes are off: through the application's
// TellPlayer, or a plain message box where there is no application. True when the
// player answered the box (not when the game ended while it showed, or none could show).
bool TellPlayer(const std::string& message);

} // namespace kt::core
