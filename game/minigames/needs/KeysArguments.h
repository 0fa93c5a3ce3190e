#pragma once
// The keys' lock's reading of its arguments: its puzzle's start takes the winning key from
// it, and the quest tool checks the same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

namespace game::needs {

struct SKeysArguments {
    static constexpr int kKeys = 6;
    // The key (1 to kKeys) that opens the lock ("win_key", the last given); another number
    // opens it with no key.
    int WinKey = 0;
};

// A fault for a value that is no number and for a key that is not on the wheel.
SKeysArguments ReadKeysArguments(CArgumentReading& reading);

} // namespace game::needs
