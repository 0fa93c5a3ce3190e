#pragma once
#include "tools/quest/QuestLint.h"

#include <vector>

namespace kt::tools {

// Reads the declarations of the current folder; one that cannot be read is a warning
// that says so, and its names go unchecked.
SDeclaredNames LoadDeclaredNames(std::vector<SQuestFinding>& findings);

} // namespace kt::tools
