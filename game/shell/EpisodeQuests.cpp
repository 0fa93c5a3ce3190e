#include "game/shell/EpisodeQuests.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "qe/dump/PackQuests.h"
#include "qe/dump/QuestDumpFormat.h"

#include <string>
#include <vector>

namespace game {

using namespace kt;

namespace {

// The quest a pack holds as the game reads one: its dump, else its XML. False when the
// pack holds none that can be read (the game tells a damaged one when it plays it).
bool ReadPackQuest(const std::string& pack, qe::SPackQuest& quest)
{
    const core::CFileSystem& files = core::CFileSystem::Instance();
    for (const char* file : {qe::kQuestDumpFile, qe::kQuestXmlFile}) {
        uint32_t size = 0;
        const uint8_t* bytes = files.ReadEntryOfPack(pack.c_str(), file, size);
        if (!bytes || size == 0)
            continue;
        quest.Name = std::string(file) + " in " + pack;
        quest.IsDump = file == qe::kQuestDumpFile;
        return qe::ReadQuestLevels(bytes, size, quest.IsDump, quest.Levels);
    }
    return false;
}

} // namespace

void TellLevelsDroppedByEpisodes()
{
    std::vector<qe::SPackQuest> quests; // in lookup order
    for (const std::string& pack : core::CFileSystem::Instance().GetPackNames()) {
        qe::SPackQuest quest;
        if (ReadPackQuest(pack, quest))
            quests.push_back(std::move(quest));
    }
    for (const std::string& text : qe::DescribeDroppedLevels(quests))
        core::CLog::Instance().Print("gamepack", core::LogWarning, "%s", text.c_str());
}

} // namespace game
