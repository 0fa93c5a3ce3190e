#pragma once
// Where a player may click on the game window as it is now: the top scene's click areas
// and pictures, and what the HUD offers (the hint button, the notepad and its button,
// the inventory's cells and arrows, a close-up's close button, a puzzle's Skip, the
// take-item card). Points are screen points.
#include "core/math/Vector2.h"

#include <random>
#include <string>
#include <vector>

namespace qe {
class CSceneObject;
}

namespace game {
class CGameWindow;
class CMinigame;
}

namespace game::test {

enum class EPlaceKind { Scene, Hud, Anywhere };

struct SClickPlace {
    kt::core::CPoint Point;
    // What lies there, for the run's record ("area hall/desk_area", "hint button").
    std::string What;
    EPlaceKind Kind = EPlaceKind::Scene;
    // An inventory cell: the pointer first goes to the bottom edge, which brings the
    // strip up, and the place is drawn again once it is up.
    bool NeedsInventory = false;
};

// A point of the object as the top view shows it: one the object's own hit test takes
// when one is found near its middle, else its middle.
kt::core::CPoint PointOnObject(CGameWindow& window, qe::CSceneObject& object, std::mt19937* random = nullptr);

// The mini-game open on the top scene; null when none is.
CMinigame* OpenPuzzle(CGameWindow& window);

// Every place of the top scene and the HUD a click may go to now.
std::vector<SClickPlace> ClickPlaces(CGameWindow& window, std::mt19937& random);
// The inventory's cells as they are now (the strip up).
std::vector<SClickPlace> InventoryPlaces(CGameWindow& window);

} // namespace game::test
