#pragma once
#include <string>

namespace kt::core {

// What the player must read though message boxes are off: through the application's
// TellPlayer, or a plain message box where there is no application.
void TellPlayer(const std::string& message);

} // namespace kt::core
