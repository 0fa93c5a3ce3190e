#pragma once

namespace game {

// The strip of items the player has taken. For now it holds none.
class CInventory {
public:
    void Reset() {}
};

} // namespace game
