#pragma once
#include "core/settings/SettingsGroup.h"

#include <string>
#include <vector>

namespace kt::tools {

struct SQuestFinding {
    // An error leaves the player where the game cannot go on; a warning is a trap.
    bool IsError = false;
    std::string Text;
};

// Authoring traps of a quest XML that the dumps accept but the game would get wrong: a
// quest without levels (an error), names longer than a name field holds (87 bytes),
// different guid texts that pack to the same guid, block guids used twice in a level,
// inputs naming no block of their level, object elements of no known kind, scenes
// without content, levels without a start scene, and mini-game blocks that cannot open
// or cannot be solved. One line per finding, in document order.
std::vector<SQuestFinding> LintQuestXml(const core::CSettingsGroup& document);

} // namespace kt::tools
