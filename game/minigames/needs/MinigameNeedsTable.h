#pragma once
// The needs table: one entry per registered mini-game name.
#include <cstddef>

namespace game::needs {

class CNeedsBuilder;

struct SMinigameEntry {
    const char* Name;
    void (*Describe)(CNeedsBuilder& builder);
};

extern const SMinigameEntry kMinigameNeeds[];
extern const size_t kMinigameNeedsCount;

} // namespace game::needs
