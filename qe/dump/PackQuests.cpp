/*
 * Lists the levels of the quest in each mounted pack and tells which of them the game will never
 * reach. ReadPackQuests walks the packs in the file system's order and keeps at most one quest per
 * pack, its level names read from a checked dump image or from parsed XML. FindQuestHolding and
 * DescribeDroppedLevels then search that list, so its order decides which quest wins.
 */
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

bool ReadDumpLevels(const uint8_t* bytes, uint32_t size, std::vector<std::string>& levels)
{
    if (size < 4 || std::memcmp(bytes, "QST", 3) != 0 || bytes[3] != kQuestDumpVersion)
        return false;
    // Records are read in place from a 4-aligned image; a pack entry need not be.
    std::vector<uint32_t> aligned((size + 3) / 4);
    // The buffer is rounded up to whole words: 10 bytes take (10 + 3) / 4 = 3 words. The check and
    // the walk still get the true size.
    std::memcpy(aligned.data(), bytes, size);
    const auto* image = reinterpret_cast<const uint8_t*>(aligned.data());
    std::string problem;
    if (!CheckQuestImage(kt::core::CByteReader(image, size), problem))
        return false;
    // Names are added only after the whole image has passed the check, so a refused dump leaves
    // levels as it was.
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

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        // Gives "a", "a and b" or "a, b and c".
        if (i > 0)
            joined += i + 1 == names.size() ? " and " : ", ";
        joined += names[i];
    }
    return joined;
}

bool ReadPackQuest(const std::string& pack, SPackQuest& quest)
{
    const kt::core::CFileSystem& files = kt::core::CFileSystem::Instance();
    // The XML is tried only when the pack has no dump or an empty one. A dump that is there but
    // cannot be read ends the search, and the pack yields no quest.
    for (const char* file : {kQuestDumpFile, kQuestXmlFile}) {
        uint32_t size = 0;
        const uint8_t* bytes = files.ReadEntryOfPack(pack.c_str(), file, size);
        if (!bytes || size == 0)
            continue;
        quest.Name = std::string(file) + " in " + pack;
        // Compares addresses, not text: file was taken from that very constant.
        quest.IsDump = file == kQuestDumpFile;
        return ReadQuestLevels(bytes, size, quest.IsDump, quest.Levels);
    }
    return false;
}

} // namespace

bool ReadQuestLevels(const uint8_t* bytes, uint32_t size, bool isDump, std::vector<std::string>& levels)
{
    return isDump ? ReadDumpLevels(bytes, size, levels) : ReadXmlLevels(bytes, size, levels);
}

std::vector<std::string> DescribeDroppedLevels(const std::vector<SPackQuest>& quests)
{
    std::vector<std::string> texts;
    if (quests.size() < 2)
        return texts;
    // For an XML, a dump and another XML, in that order, the dump is the one taken as played.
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
        texts.push_back("the quest played, " + played->Name + ", lacks the level" + (dropped.size() > 1 ? "s " : " ") +
                        JoinNames(dropped) + " of " + other->Name + ": " +
                        (dropped.size() > 1 ? "they are" : "it is") +
                        " never played (an episode pack carries the whole quest, every level's arrows and "
                        "background sounds)");
    }
    return texts;
}

std::vector<SPackQuest> ReadPackQuests()
{
    std::vector<SPackQuest> quests;
    for (const std::string& pack : kt::core::CFileSystem::Instance().GetPackNames()) {
        // Name and IsDump are set even when the levels then fail to read, so each pack starts with
        // a fresh quest.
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
    // The pointer leads into quests and holds only while that vector lives unchanged.
    return found == quests.end() ? nullptr : &*found;
}

} // namespace qe
