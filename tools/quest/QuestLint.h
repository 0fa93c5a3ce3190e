#pragma once
#include "core/settings/SettingsGroup.h"
#include "qe/world/QuestStructure.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kt::tools {

struct SQuestFinding {
    // An error leaves the player where the game cannot go on; a warning is a trap.
    bool IsError = false;
    std::string Text;
};

// The text ids of one copy of the game's texts.
struct STextIds {
    std::string Language; // empty for properties/strings.xml
    std::string File;
    std::set<int> Ids;
};

// The names a game folder declares beside its quest, which the quest's commands name:
// each set is absent when the folder holds no file of its kind (a quest made alone), and
// then nothing is checked against it.
struct SDeclaredNames {
    std::optional<std::set<std::string>> Clips;  // note pages for add_note
    std::optional<std::set<std::string>> Sounds; // what play_sound and "_sound" arguments play
    // The texts said and the hints' labels: properties/strings.xml first, then each
    // language's copy.
    std::optional<std::vector<STextIds>> Strings;
    std::function<bool(const char*)> IsImageDeclared; // the textures images draw; empty: unchecked
    int SearchPanelHeight = 0; // the height of a search's bottom panel picture; 0: unknown
};

// Authoring traps of a quest XML that the dumps accept but the game would get wrong: a
// quest without levels (an error), names longer than a name field holds (87 bytes),
// different guid texts that pack to the same guid, inputs naming no block of their
// level, object elements of no known kind, scenes without content, and, as errors, ids
// the game looks things up by given twice (a level, a scene, a block's guid, an object),
// mini-game blocks that cannot open or cannot be solved, hidden-object searches that
// leave the player in them or hide an item, levels without a start scene or none of whose
// ends can be reached; doors whose names give no direction, and note clips, sounds, texts and textures the folder does not declare.
// Each finding starts with the file and line of what it is about, in document order.
// image: the quest built from the document, whose levels' scenes the engine loads to
// tell what a player can click (null: not told). A level whose id an earlier level has
// is told as such alone: the game never plays it.
std::vector<SQuestFinding> LintQuestXml(const core::CSettingsGroup& document, const SDeclaredNames& declared = {},
                                        const qe::CQuestStructure* image = nullptr);

// The arguments of a command element in the order the script dump gives them: its
// attributes by name, then the first attribute of each child.
std::vector<std::string> QuestCommandArguments(const core::CSettingsGroup& command);

// "properties/quest.xml:<line>" of the element, the file alone when its line is unknown.
std::string DescribeQuestPlace(const core::CSettingsGroup& element);

} // namespace kt::tools
