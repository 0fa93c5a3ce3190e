#pragma once

namespace game {

// How a mini-game comes back from a save, by the name it is registered under, as the
// game is made: the save check holds each mini-game to this, not to what its code
// happens to write.
enum class EMinigameReturn {
    SavedState,   // from the state it writes into the save
    SceneObjects, // from its scene's objects, which the level block holds
    StartsAgain,  // from its start: it saves nothing
};

// A name none of the game's mini-games has is taken to come back from its scene's
// objects, held to what it was.
EMinigameReturn GetMinigameReturn(const char* name);

} // namespace game
