#pragma once
#include "core/settings/SettingsGroup.h"
#include "tools/quest/QuestLint.h"

#include <vector>

namespace kt::tools {

// Every name the game looks a part of the quest up by, given twice, as an error naming
// both places: a level's id in the quest, a scene's id or guid in its level, a
// scene_content's guid, an object's id among its scene's top-level objects or its group's
// children. The game finds the first only, so the second is never reached (two levels of
// one id are refused whole by the game).
void FindRepeatedIds(const core::CSettingsGroup& document, std::vector<SQuestFinding>& findings);

} // namespace kt::tools
