#pragma once
// The switchboard's board, which the puzzle plays on and the needs check solves: three
// rows of three slots, the levers starting in the top row and their lamps in the bottom.
#include <array>

namespace game {

constexpr int kSwitchboardSlots = 9;
constexpr int kSwitchboardColours = 3;
// The lamps of slots 7, 8 and 9, by colour; levers 1, 2, 3 are red, blue, green.
constexpr int kSwitchboardLampColours[kSwitchboardColours] = {1, 2, 0};

// A move of a lever from slot `from` to slot `to` (both 1 to 9, three rows of three)
// passes a lever in the middle row: 4 and 6 are blocked by a lever in 5, a move into
// the top or bottom row by one in the middle slot of its column, unless the lever
// starts there.
bool IsSwitchboardMoveBlocked(int from, int to, const std::array<bool, kSwitchboardSlots>& holdsLever);

} // namespace game
