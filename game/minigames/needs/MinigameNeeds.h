#pragma once
// What each mini-game binds by name in its block's scene, and what its parameters must
// give it for there to be something to solve: the one declaration that both the game
// (before a mini-game opens) and the quest tool (when it builds the quest) check the
// data against. Plain text in, plain text out, so that either side can ask.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The picture of a hidden-object search's bottom panel, drawn along the screen's bottom
// over the scene: its list of items and, but for its rightmost 114 pixels and top 50, the
// way out of the search.
constexpr const char* kSearchPanelImage = "screens_hog_menu_hog";

enum class ENeededKind { Any, Area, Group, Image, Clip, Video };

struct SNeededObject {
    // Empty: the block's own scene; else another scene of the level.
    std::string Scene;
    // Empty: a top-level object of the scene; else the group it is a child of.
    std::string Group;
    // Non-empty: the child may be in this group instead.
    std::string OtherGroup;
    std::string Name;
    ENeededKind Kind = ENeededKind::Any;
    // Bound by name, but the mini-game is played without it (a barrier, a hint target):
    // the game opens it anyway, the quest tool warns.
    bool Optional = false;
    // Some top-level object whose name holds Name (a search's items), rather than one
    // named exactly so.
    bool NameHolds = false;
};

using SParameterList = std::vector<std::pair<std::string, std::string>>;

struct SArgumentFault {
    std::string Text;
    // The index of the argument at fault; -1 for the arguments as a whole.
    int Parameter = -1;
    // Value (a whole value or a word of one) is no number the puzzle can read: its start
    // logs it as a "bad value" and takes another.
    bool BadValue = false;
    std::string Value;
};

struct SMinigameNeeds {
    std::vector<SNeededObject> Objects;
    // Why the parameters leave nothing to solve (only a skip would end it); empty when
    // they give a puzzle.
    std::vector<SArgumentFault> Faults;
    // The mini-game reads "skip_casual_time" and "skip_expert_time".
    bool ReadsSkipTimes = false;
};

// The needs of a block that opens the registered mini-game with these parameters; false
// for a name the table does not hold.
bool DescribeMinigameNeeds(const std::string& minigame, const SParameterList& parameters, SMinigameNeeds& needs);

// A fault as the game and the quest tool tell it: "cannot read its arguments: ..." for a
// bad value, else "has nothing to solve: ...".
std::string DescribeArgumentFault(const SArgumentFault& fault);

// How the needed object is told in a message: "blue_1/3 (image)", "shelf/medal (any)".
std::string DescribeNeededObject(const SNeededObject& object);

// The needed objects that has() does not find, a group's children left out when the
// group itself is missing; the optional ones only when asked for.
std::vector<SNeededObject> FindMissingObjects(const SMinigameNeeds& needs,
                                              const std::function<bool(const SNeededObject&)>& has,
                                              bool optional = false);

// "a, b and c" of the described objects.
std::string ListNeededObjects(const std::vector<SNeededObject>& objects);

// The skip time's parameter that the difficulty reads (1 casual, else expert), given.
bool HasSkipTimeFor(const SParameterList& parameters, int difficulty);
bool HasAnySkipTime(const SParameterList& parameters);

// "skip_casual_time" or "skip_expert_time".
bool IsSkipTimeParameter(const std::string& name);
// A skip time as the game reads it: the whole text one whole number of milliseconds.
// The game and the quest tool both read it here, so a value one refuses the other does.
bool ReadSkipTime(const std::string& text, int& milliseconds);

} // namespace game
