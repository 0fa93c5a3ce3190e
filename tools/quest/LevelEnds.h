#pragma once
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestXml.h"
#include "qe/world/QuestStructure.h"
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
// items; a search whose items cannot all be clicked is never done. What is clicked (a door, an action, an environment) is clicked only where
// a player can: the level's scenes are loaded from image (the quest built from the same
// XML) by the engine's own scene code, each shown by the view the game shows it in, and
// the object must take a click at some point of the screen there
// (qe::FindClickPoint): on its scene's picture, on the screen, inside its close-up. As
// in the game, a hidden object is still offered the click (its scripts decide); a
// picture is taken by its placed rectangle (its pixels are not loaded).
// Blocking inputs are not followed, so whatever the level allows is found, and more. An
// error names the level's file and line when it has no start scene, or when none of its
// ends ("complete_level", a "cut_scene" whose first argument is "true") can run: either
// way the level cannot be finished; then each block the walk reached whose object no
// click reaches is named too, with its line and why. Without image (null) clicks are
// not checked.
void CheckLevelEnds(const qe::CQuestXml& xml, const core::CSettingsGroup& level, int searchPanelHeight,
                    const qe::CQuestStructure* image, SCarriedItems& carried, std::vector<SQuestFinding>& findings);

} // namespace kt::tools
