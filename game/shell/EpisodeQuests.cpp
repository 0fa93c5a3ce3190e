#include "game/shell/EpisodeQuests.h"

#include "core/diag/Log.h"
#include "qe/dump/PackQuests.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

using namespace kt;

namespace {

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            joined += i + 1 == names.size() ? " and " : ", ";
        joined += names[i];
    }
    return joined;
}

} // namespace

void TellLevelsDroppedByEpisodes()
{
    const std::vector<qe::SPackQuest> quests = qe::ReadPackQuests(); // in lookup order
    if (quests.size() < 2)
        return;
    // The game reads the first dump any pack holds, else the first XML.
    auto played = std::find_if(quests.begin(), quests.end(), [](const qe::SPackQuest& quest) { return quest.IsDump; });
    if (played == quests.end())
        played = quests.begin();
    for (auto other = quests.begin(); other != quests.end(); ++other) {
        std::vector<std::string> dropped;
        for (const std::string& level : other->Levels) {
            if (std::find(played->Levels.begin(), played->Levels.end(), level) == played->Levels.end())
                dropped.push_back(level);
        }
        if (other == played || dropped.empty())
            continue;
        core::CLog::Instance().Print("gamepack", core::LogWarning,
                                     "the quest played, %s, lacks the level%s %s of %s: %s never played (an "
                                     "episode pack carries the whole quest, every level's arrows and background "
                                     "sounds)",
                                     played->Name.c_str(), dropped.size() > 1 ? "s" : "", JoinNames(dropped).c_str(),
                                     other->Name.c_str(), dropped.size() > 1 ? "they are" : "it is");
    }
}

} // namespace game
