#pragma once
#include "tools/quest/QuestLint.h"
#include "tools/quest/TextCopies.h"

#include <vector>

namespace kt::tools {

// Reads the declarations of the current folder, the texts from the copies read; one that
// cannot be read is a warning that says so, and its names go unchecked.
SDeclaredNames LoadDeclaredNames(const std::vector<STextCopy>& texts, std::vector<SQuestFinding>& findings);

} // namespace kt::tools
