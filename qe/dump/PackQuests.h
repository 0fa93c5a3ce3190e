#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qe {

// The packs the game reads, as they are named beside its program.
constexpr const char* kQuestPacks[] = {"game.pack", "episode34.pack", "episode56.pack"};

// The quest one pack holds, as the game reads one: its dump, else its XML.
struct SPackQuest {
    std::string Name; // the file as it is told: "properties/quest.bindump in game.pack"
    bool IsDump = false;
    std::vector<std::string> Levels;
};

// The level names of a quest file's bytes, a dump of this version (isDump) or the XML;
// false when they cannot be read.
bool ReadQuestLevels(const uint8_t* bytes, uint32_t size, bool isDump, std::vector<std::string>& levels);

// The quests of the mounted packs, in the order files are looked for in them; a pack that
// holds none that can be read is left out (the game tells a damaged one when it plays it).
std::vector<SPackQuest> ReadPackQuests();

// The first of quests that holds the level; null when none does.
const SPackQuest* FindQuestHolding(const std::vector<SPackQuest>& quests, const std::string& level);

// An episode pack carries the whole quest: the game plays one, the first dump of the
// packs in lookup order (else the first XML). One text for each other pack's quest
// that holds levels the quest played lacks (they are never played), naming both quests.
std::vector<std::string> DescribeDroppedLevels(const std::vector<SPackQuest>& quests);

} // namespace qe
