#pragma once
// The hidden-object search's reading of its arguments, by the words their names hold: its
// start takes its index, its way out and its reward from it, and the quest tool checks the
// same reading's faults.
#include "game/minigames/needs/ArgumentReading.h"

#include <optional>
#include <string>

namespace game::needs {

struct SSearchArguments {
    // "...index...": the n of its items' "hog<n>_" names.
    int Index = 0;
    // "...leave_area...": the object of its scene that leaves it; empty when not given.
    std::string LeaveArea;
    // "...prev_scene...": the scene it leaves to.
    std::string PrevScene;
    // "...item1..." (an object of its scene) or "...item_composite..." (also "scene/object"
    // of another scene of the level): the reward, the last given; none when not given.
    std::optional<std::string> Reward;
    bool RewardComposite = false;
};

// A fault for an index that is no number and for no reward.
SSearchArguments ReadSearchArguments(CArgumentReading& reading);

} // namespace game::needs
