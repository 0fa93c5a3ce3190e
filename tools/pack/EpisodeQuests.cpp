/*
 * Works out which quests would lose levels if a folder were packed under a given name. It gathers
 * at most one quest for each pack in qe::kQuestPacks, from the folder for the pack being made and
 * from the neighbouring packs for the others. The list goes in name order to
 * qe::DescribeDroppedLevels, whose texts are returned.
 */
#include "tools/pack/EpisodeQuests.h"

#include "core/fs/PackFile.h"
#include "qe/dump/PackQuests.h"
#include "qe/dump/QuestDumpFormat.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kt::tools {

namespace {

namespace fs = std::filesystem;

// The folder's quest as the pack will hold it: its dump, else its XML.
bool ReadFolderQuest(const fs::path& folder, const std::string& pack, qe::SPackQuest& quest)
{
    // The first of the two that holds any bytes decides: when the levels of a dump cannot be read,
    // the result is false and the XML is not tried.
    for (const char* file : {qe::kQuestDumpFile, qe::kQuestXmlFile}) {
        std::ifstream in(folder / file, std::ios::binary);
        if (!in)
            continue;
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            continue;
        quest.Name = std::string(file) + " in " + pack;
        // Compares pointers, not text, which works because file was copied from this same
        // constant.
        quest.IsDump = file == qe::kQuestDumpFile;
        return qe::ReadQuestLevels(bytes.data(), uint32_t(bytes.size()), quest.IsDump, quest.Levels);
    }
    return false;
}

bool ReadPackQuest(const fs::path& path, const std::string& pack, qe::SPackQuest& quest)
{
    const core::CPackFile file(path.string().c_str(), "", false);
    for (const char* name : {qe::kQuestDumpFile, qe::kQuestXmlFile}) {
        uint32_t size = 0;
        const uint8_t* bytes = file.ReadEntry(name, size);
        if (!bytes || size == 0)
            continue;
        quest.Name = std::string(name) + " in " + pack;
        quest.IsDump = name == qe::kQuestDumpFile;
        return qe::ReadQuestLevels(bytes, size, quest.IsDump, quest.Levels);
    }
    return false;
}

} // namespace

std::vector<std::string> FindDroppedLevels(const std::string& folder, const std::string& packPath)
{
    const fs::path out(packPath);
    // Only the file name counts, in lower case, so "Game.PACK" is taken as game.pack.
    std::string made = out.filename().string();
    std::transform(made.begin(), made.end(), made.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::vector<std::string> packs(std::begin(qe::kQuestPacks), std::end(qe::kQuestPacks));
    if (std::find(packs.begin(), packs.end(), made) == packs.end())
        return {};
    // Files are looked for in the packs in the byte order of their names.
    std::sort(packs.begin(), packs.end());
    std::vector<qe::SPackQuest> quests;
    for (const std::string& pack : packs) {
        qe::SPackQuest quest;
        // The folder stands in even when an older pack of that name lies at packPath. A pack that
        // yields no quest is left out of the list.
        const bool read = pack == made ? ReadFolderQuest(folder, pack, quest)
                                       : ReadPackQuest(out.parent_path() / pack, pack, quest);
        if (read)
            quests.push_back(std::move(quest));
    }
    return qe::DescribeDroppedLevels(quests);
}

} // namespace kt::tools
