#pragma once

namespace game {

// The thirty mini-game names the quest data may open, each with its creator, in the
// factory (at start-up, before the quest is loaded).
void RegisterMinigames();
// The registered names in registration order.
int GetRegisteredMinigameCount();
const char* GetRegisteredMinigameName(int index);

} // namespace game
