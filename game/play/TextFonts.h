#pragma once
// The fonts the game's own screens draw texts with, by their ids in fonts.xml; the GUI's
// templates and the quest's "show_text" commands name the others. The quest tool checks
// the texts' letters against the fonts named here and there, and no other.
namespace game {

// The inventory's item names, the notepad, the tutorial's texts, the slide-out buttons.
constexpr const char* kItemFont = "tahoma14item";
// The dialogue's lines.
constexpr const char* kDialogueFont = "tahoma24dialogs";
// The take popup's caption, the search's list of items, the skip panel's label.
constexpr const char* kPopupFont = "albertusmedium16popup";
// The cutscene's skip label.
constexpr const char* kCutsceneSkipFont = "albertusmedium16editlist";

constexpr const char* kScreenTextFonts[] = {kItemFont, kDialogueFont, kPopupFont, kCutsceneSkipFont};

} // namespace game
