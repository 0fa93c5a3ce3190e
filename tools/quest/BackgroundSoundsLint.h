#pragma once
#include "tools/quest/QuestLint.h"

#include <vector>

namespace kt::tools {

// The sounds "properties/background_sounds.xml" (per level) and
// "properties/background_sounds2.xml" (through the whole game) name that the folder's
// sounds.xml does not declare, each a warning with its file and line: the game would
// tell it only when the level starts, and play nothing.
void LintBackgroundSounds(const SDeclaredNames& declared, std::vector<SQuestFinding>& findings);

} // namespace kt::tools
