#include "game/session/MinigameReturn.h"

#include <cstddef>
#include <cstring>

namespace game {

namespace {

const char* const kSavingState[] = {"hog", "minigame_chessboard", "minigame_shooting_range"};

// The street organ and the graveyard door are missing from both lists: they save nothing
// of their own but read the story so far, or their rings, from their pictures.
const char* const kStartingAgain[] = {
    "minigame_front_door", "minigame_switchboard", "minigame_notes", "minigame_makeup", "minigame_postbox",
    "minigame_mosaic", "minigame_circus_office", "minigame_corridor", "minigame_talking", "minigame_gypsy_wagon",
    "minigame_sabers", "minigame_books", "minigame_gears", "minigame_hookahs", "minigame_belts", "minigame_skeleton",
    "minigame_keys", "minigame_cash", "minigame_fountain", "minigame_town_hall", "minigame_tavern_box",
    "minigame_evidence", "minigame_forces", "minigame_prism", "minigame_control_panel",
};

template <size_t N>
bool Lists(const char* const (&names)[N], const char* name)
{
    for (const char* listed : names)
        if (std::strcmp(listed, name) == 0)
            return true;
    return false;
}

} // namespace

EMinigameReturn GetMinigameReturn(const char* name)
{
    if (!name)
        return EMinigameReturn::SceneObjects;
    if (Lists(kSavingState, name))
        return EMinigameReturn::SavedState;
    if (Lists(kStartingAgain, name))
        return EMinigameReturn::StartsAgain;
    return EMinigameReturn::SceneObjects;
}

} // namespace game
