#pragma once
// A door (a scene block leading to a scene that is no close-up) tells the direction its
// pointer arrow shows by the suffix of its object's name: "cellar_d", "gate hog".

namespace qe::scripts {

// The suffixes in the order of the game's direction cursors.
inline constexpr const char* kDoorDirections[] = {"l", "r", "u", "d", "lu", "ld", "ru", "rd", "hog"};
inline constexpr int kDoorDirectionCount = 9;

// The index in kDoorDirections of the name's suffix (after the last "_" or blank; a name
// ending in one is taken whole); -1 when the suffix is no direction.
int FindDoorDirection(const char* doorName);

} // namespace qe::scripts
