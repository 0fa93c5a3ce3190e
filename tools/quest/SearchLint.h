#pragma once
#include "core/settings/SettingsGroup.h"
#include "tools/quest/QuestLint.h"
#include "tools/quest/SceneIndex.h"

#include <string>
#include <vector>

namespace kt::tools {

// The scene a hidden-object search is played in, as the quest's structure gives it.
struct SSearchScene {
    std::string Name;
    int Width = 0; // the scene's picture; 0 when the structure gives no size
    int Height = 0;
    const core::CSettingsGroup* Objects = nullptr;
};

// A hidden-object search block ("hog") against its scene, each an error with the file
// and line: no "prev_scene", or one naming no scene of the level (the search done, the
// player stays in it), and an item placed wholly off the scene's picture (never shown,
// so the search cannot be finished).
void LintSearchBlock(const std::string& where, const core::CSettingsGroup& block, const SSearchScene& scene,
                     const SLevelIndex& level, std::vector<SQuestFinding>& findings);

} // namespace kt::tools
