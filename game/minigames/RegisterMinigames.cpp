#include "game/minigames/RegisterMinigames.h"

namespace game {

// No mini-game is built yet: a mini-game block of the quest reports its name as not
// registered.
void RegisterMinigames()
{
}

} // namespace game
