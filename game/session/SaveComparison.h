#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qe {
class CScene;
}

namespace game {

class CGameWindow;

// How the blocks a game read from a save writes of itself differ from those of the save
// (bytes, of size), one text a difference: the level block part by part, a state word in
// what a player sees of it ("object garden/gate: shown before, hidden after the save");
// the HUD block part by part (the inventory, the hint button, the notepad, its button,
// the held item), each against its own record in the save, with the names one holds
// and the other lacks; each mini-game's state field by field where it tells them, and
// a mini-game made to come back from its state that writes none. What lies in a
// mini-game's scene or state is told after the mini-game's name ("hog: "). The objects
// of the scenes restarted are left out: their mini-games set them anew as they load.
// The game must be the one loaded from the save. None when the blocks are alike.
std::vector<std::string> CompareSavedAgain(CGameWindow& game, const uint8_t* bytes, uint32_t size,
                                           const std::vector<const qe::CScene*>& restarted);

} // namespace game
