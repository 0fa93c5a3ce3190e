/*
 * Decides whether a lever in the middle row bars a move.
 */
#include "game/minigames/needs/SwitchboardBoard.h"

#include <cstddef>

namespace game {

bool IsSwitchboardMoveBlocked(int from, int to, const std::array<bool, kSwitchboardSlots>& holdsLever)
{
    auto holds = [&holdsLever](int slot) { return holdsLever[static_cast<size_t>(slot - 1)]; };
    if ((to == 4 || to == 6) && (from == 4 || from == 6))
        return holds(5);
    if (to >= 4 && to <= 6)
        return false;
    // Slot 9 gives 4 + 8 % 3 = 6, the middle of its column.
    const int middle = 4 + (to - 1) % 3;
    return from != middle && holds(middle);
}

} // namespace game
