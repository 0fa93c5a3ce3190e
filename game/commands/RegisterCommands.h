#pragma once

namespace game {

// The game's own script commands, added to the engine's command factory once at
// start-up.
void RegisterCommands();

} // namespace game
