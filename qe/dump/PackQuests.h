#pragma once
#include <string>
#include <vector>

namespace qe {

// The quest a mounted pack carries, read as the game reads one: its dump, else its XML.
struct SPackQuest {
    std::string Name; // the file as messages name it: "properties/quest.bindump in game.pack"
    bool IsDump = false;
    std::vector<std::string> Levels;
};

// The quests of the mounted packs, in the order files are looked for in them; a pack that
// holds none that can be read is left out (the game tells a damaged one when it plays it).
std::vector<SPackQuest> ReadPackQuests();

// The first of quests that holds the level; null when none does.
const SPackQuest* FindQuestHolding(const std::vector<SPackQuest>& quests, const std::string& level);

} // namespace qe
