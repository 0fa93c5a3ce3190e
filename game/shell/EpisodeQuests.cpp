#include "game/shell/EpisodeQuests.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/io/ByteReader.h"
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestDump.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/dump/QuestXml.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace game {

using namespace kt;

namespace {

struct SPackQuest {
    std::string Name; // the file as the log names it: "properties/quest.bindump in game.pack"
    bool IsDump = false;
    std::vector<std::string> Levels;
};

// The level names of a quest dump's bytes; false when they are no dump of this version.
bool ReadDumpLevels(const uint8_t* bytes, uint32_t size, std::vector<std::string>& levels)
{
    if (size < 4 || std::memcmp(bytes, "QST", 3) != 0 || bytes[3] != qe::kQuestDumpVersion)
        return false;
    // Records are read in place from a 4-aligned image; a pack entry need not be.
    std::vector<uint32_t> aligned((size + 3) / 4);
    std::memcpy(aligned.data(), bytes, size);
    const auto* image = reinterpret_cast<const uint8_t*>(aligned.data());
    std::string problem;
    if (!qe::CheckQuestImage(core::CByteReader(image, size), problem))
        return false;
    for (auto* level = qe::FirstLevelRecord(image, size); level; level = qe::NextLevelRecord(level, image, size))
        levels.emplace_back(level->Name.GetText());
    return true;
}

bool ReadXmlLevels(const uint8_t* bytes, uint32_t size, std::vector<std::string>& levels)
{
    core::CSettingsGroup document;
    if (!document.ParseXml(reinterpret_cast<const char*>(bytes), size))
        return false;
    for (const core::CSettingsGroup* level : qe::CQuestXml(document).GetLevels())
        levels.emplace_back(qe::CQuestXml::Text(*level, "id"));
    return true;
}

// The quest a pack holds as the game reads one: its dump, else its XML. False when the
// pack holds none that can be read (the game tells a damaged one when it plays it).
bool ReadPackQuest(const std::string& pack, SPackQuest& quest)
{
    const core::CFileSystem& files = core::CFileSystem::Instance();
    for (const char* file : {qe::kQuestDumpFile, qe::kQuestXmlFile}) {
        uint32_t size = 0;
        const uint8_t* bytes = files.ReadEntryOfPack(pack.c_str(), file, size);
        if (!bytes || size == 0)
            continue;
        quest.Name = std::string(file) + " in " + pack;
        quest.IsDump = file == qe::kQuestDumpFile;
        return quest.IsDump ? ReadDumpLevels(bytes, size, quest.Levels) : ReadXmlLevels(bytes, size, quest.Levels);
    }
    return false;
}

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
    std::vector<SPackQuest> quests; // in lookup order
    for (const std::string& pack : core::CFileSystem::Instance().GetPackNames()) {
        SPackQuest quest;
        if (ReadPackQuest(pack, quest))
            quests.push_back(std::move(quest));
    }
    if (quests.size() < 2)
        return;
    // The game reads the first dump any pack holds, else the first XML.
    auto played = std::find_if(quests.begin(), quests.end(), [](const SPackQuest& quest) { return quest.IsDump; });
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
