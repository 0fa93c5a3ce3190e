#pragma once

namespace game {

// The game's mini-games, added to the engine's mini-game factory once at start-up.
void RegisterMinigames();

} // namespace game
