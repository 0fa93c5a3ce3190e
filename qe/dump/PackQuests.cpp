#include "qe/dump/PackQuests.h"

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

bool ReadQuestLevels(const uint8_t* bytes, uint32_t size, bool isDump, std::vector<std::string>& levels)
{
    return isDump ? ReadDumpLevels(bytes, size, levels) : ReadXmlLevels(bytes, size, levels);
}

std::vector<std::string> DescribeDroppedLevels(const std::vector<SPackQuest>& quests)
{
    std::vector<std::string> texts;
    if (quests.size() < 2)
        return texts;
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

} // namespace qe
