#pragma once
#include <string>
#include <vector>

namespace kt::tools {

// What the game would play once the pack made from folder lies at packPath beside the
// packs already there: for a pack the game reads (game.pack, an episode), the folder's
// quest in the pack's place among theirs, in lookup order; a text for each quest whose
// levels the quest played drops (qe::DescribeDroppedLevels). None for another pack.
std::vector<std::string> FindDroppedLevels(const std::string& folder, const std::string& packPath);

} // namespace kt::tools
