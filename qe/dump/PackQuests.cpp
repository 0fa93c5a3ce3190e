#include "qe/dump/PackQuests.h"

#include "core/fs/FileSystem.h"
#include "core/io/ByteReader.h"
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestDump.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/dump/QuestXml.h"

#include <algorithm>
#include <cstring>

namespace qe {

namespace {

// The level names of a quest dump's bytes; false when they are no dump of this version.
bool ReadDumpLevels(const uint8_t* bytes, uint32_t size, std::vector<std::string>& levels)
{
    if (size < 4 || std::memcmp(bytes, "QST", 3) != 0 || bytes[3] != kQuestDumpVersion)
        return false;
    // Records are read in place from a 4-aligned image; a pack entry need not be.
    std::vector<uint32_t> aligned((size + 3) / 4);
    std::memcpy(aligned.data(), bytes, size);
    const auto* image = reinterpret_cast<const uint8_t*>(aligned.data());
    std::string problem;
    if (!CheckQuestImage(kt::core::CByteReader(image, size), problem))
        return false;
    for (auto* level = FirstLevelRecord(image, size); level; level = NextLevelRecord(level, image, size))
        levels.emplace_back(level->Name.GetText());
    return true;
}

bool ReadXmlLevels(const uint8_t* bytes, uint32_t size, std::vector<std::string>& levels)
{
    kt::core::CSettingsGroup document;
    if (!document.ParseXml(reinterpret_cast<const char*>(bytes), size))
        return false;
    for (const kt::core::CSettingsGroup* level : CQuestXml(document).GetLevels())
        levels.emplace_back(CQuestXml::Text(*level, "id"));
    return true;
}

bool ReadPackQuest(const std::string& pack, SPackQuest& quest)
{
    const kt::core::CFileSystem& files = kt::core::CFileSystem::Instance();
    for (const char* file : {kQuestDumpFile, kQuestXmlFile}) {
        uint32_t size = 0;
        const uint8_t* bytes = files.ReadEntryOfPack(pack.c_str(), file, size);
        if (!bytes || size == 0)
            continue;
        quest.Name = std::string(file) + " in " + pack;
        quest.IsDump = file == kQuestDumpFile;
        return quest.IsDump ? ReadDumpLevels(bytes, size, quest.Levels) : ReadXmlLevels(bytes, size, quest.Levels);
    }
    return false;
}

} // namespace

std::vector<SPackQuest> ReadPackQuests()
{
    std::vector<SPackQuest> quests;
    for (const std::string& pack : kt::core::CFileSystem::Instance().GetPackNames()) {
        SPackQuest quest;
        if (ReadPackQuest(pack, quest))
            quests.push_back(std::move(quest));
    }
    return quests;
}

const SPackQuest* FindQuestHolding(const std::vector<SPackQuest>& quests, const std::string& level)
{
    const auto holds = [&level](const SPackQuest& quest) {
        return std::find(quest.Levels.begin(), quest.Levels.end(), level) != quest.Levels.end();
    };
    const auto found = std::find_if(quests.begin(), quests.end(), holds);
    return found == quests.end() ? nullptr : &*found;
}

} // namespace qe
