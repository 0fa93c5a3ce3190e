#pragma once
#include "core/settings/SettingsGroup.h"
#include "tools/quest/QuestLint.h"
#include "tools/quest/SceneIndex.h"

#include <set>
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

// The game's screen, which a search's scene fills: its bottom panel stands on it.
constexpr int kSearchScreenWidth = 1024;
constexpr int kSearchScreenHeight = 768;

// A hidden-object search block ("hog") against its scene, each an error with the file
// and line: no "prev_scene", one naming no scene of the level (the search done, the
// player stays in it), one naming a close-up or the search's own scene (leaving the
// search leads back into it); an item placed wholly off the scene's picture (never
// shown), or, on a scene that fills the screen (a location or a close-up of its size),
// wholly behind the bottom panel, whose height panelHeight gives (0: unknown, not
// checked): hidden there, and a click there leaves the search. Either way the search cannot be finished.
void LintSearchBlock(const std::string& where, const core::CSettingsGroup& block, const SSearchScene& scene,
                     const SLevelIndex& level, const std::set<std::string>& closeups, int panelHeight,
                     std::vector<SQuestFinding>& findings);

// Whether every item of the search can be clicked by the rules LintSearchBlock checks.
bool AreSearchItemsFindable(const core::CSettingsGroup& block, const SSearchScene& scene, int panelHeight);

} // namespace kt::tools
