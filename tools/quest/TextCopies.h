#pragma once
#include "core/strings/StringBlock.h"
#include "tools/quest/QuestLint.h"

#include <string>
#include <vector>

namespace kt::tools {

// One copy of the game's texts as the folder holds it.
struct STextCopy {
    std::string Language; // empty for properties/strings.xml
    std::string File;     // "properties/strings.xml", "!langs/fr/properties/strings.xml"
    std::vector<core::SStringText> Texts;
};

// properties/strings.xml, then each language's copy (!langs/<language>/properties/
// strings.xml) in the order of the languages' names, read whatever the maker's locale.
// A copy that cannot be read is a warning and is left out. Empty when the folder holds
// no properties/strings.xml (a quest made alone).
std::vector<STextCopy> LoadTextCopies(std::vector<SQuestFinding>& findings);

// Each text id of each copy, for the check of the texts the quest names.
std::vector<STextIds> TextIdsOf(const std::vector<STextCopy>& copies);

// Warnings with the file and line of the text: a language copy lacking texts of
// properties/strings.xml (it is read whole in place of it), and a text holding a
// character that a font drawing it lacks (the game leaves the character out). The fonts
// that draw a text are those of the game's own screens and of the GUI's templates, and
// those of the quest's "show_text" commands naming it; a declared font none of them names
// draws no text. Fonts are read as the game reads them for that language: its copy of
// properties/fonts.xml, guitemplates.xml and each font's file when the folder holds one.
void LintTextCopies(const std::vector<STextCopy>& copies, const core::CSettingsGroup& quest,
                    std::vector<SQuestFinding>& findings);

} // namespace kt::tools
