#pragma once
// The forcers' reading of its arguments: its puzzle's start takes the key that stops them
// from it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <string>

namespace game::needs {

struct SForcesArguments {
    // "key_object" (the last given), "scene/object": the object of a scene of the level
    // that the player uses on the key area.
    std::string KeyScene;
    std::string KeyObject;
};

// A fault for a key that names no "scene/object".
SForcesArguments ReadForcesArguments(CArgumentReading& reading);

} // namespace game::needs
