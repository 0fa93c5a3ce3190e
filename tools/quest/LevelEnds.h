#pragma once
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestXml.h"
#include "tools/quest/QuestLint.h"

#include <set>
#include <string>
#include <vector>

namespace kt::tools {

// The items the levels checked so far may have put into the inventory, which later
// levels may use.
struct SCarriedItems {
    std::set<std::string> Names;
};

// Follows the level from its start scene by the quest's own rules, granting the player
// every way they offer at once: a block runs once its scene can be reached (for what is
// clicked, opened or played there), its unblock inputs (and conditions, for an action's
// correct commands) can have fired, the groups holding it are unblocked and the item it
// wants can be held; doors, "open_scene", a mini-game's way back lead to scenes; "take",
// "take_composite", "take_to_cursor", "show_take_object_popup" and a search's reward give
// items; a search whose items cannot all be clicked is never done. Blocking inputs are
// not followed, so whatever the level allows is found, and more. An error names the
// level's file and line when it has no start scene, or when none of its ends
// ("complete_level", a "cut_scene" whose first argument is "true") can run: either way
// the level cannot be finished.
void CheckLevelEnds(const qe::CQuestXml& xml, const core::CSettingsGroup& level, int searchPanelHeight,
                    SCarriedItems& carried, std::vector<SQuestFinding>& findings);

} // namespace kt::tools
