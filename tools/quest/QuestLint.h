#pragma once
#include "core/settings/SettingsGroup.h"

#include <string>
#include <vector>

namespace kt::tools {

// Authoring traps of a quest XML that the dumps accept but the game would get wrong:
// names longer than a name field holds (87 bytes), different guid texts that pack to
// the same guid, block guids used twice in a level, inputs naming no block of their
// level, object elements of no known kind, scenes without content, and levels without
// a start scene. One line per trap, in document order.
std::vector<std::string> LintQuestXml(const core::CSettingsGroup& document);

} // namespace kt::tools
