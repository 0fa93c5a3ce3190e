#pragma once
#include "core/settings/SettingsGroup.h"
#include "tools/quest/QuestLint.h"
#include "tools/quest/SceneIndex.h"

#include <string>
#include <vector>

namespace kt::tools {

// A mini-game block against what its mini-game needs (the game's own table): an error
// for a mini-game the game does not register, for each object its mini-game binds by name
// that its scene lacks, and for parameters that leave nothing to solve; a warning for an
// object it looks up and plays without, for a puzzle that reads skip times and is given
// none, and for a skip time the game cannot read (named with its file and line).
void LintMinigameBlock(const std::string& where, const core::CSettingsGroup& block, const std::string& scene,
                       const SLevelIndex& level, std::vector<SQuestFinding>& findings);

} // namespace kt::tools
