/*
 * Reads the slots each slot leads to and proves by a breadth-first search that the three levers
 * can all reach their lamps. Runs of arguments fill Reaches first, then the search follows them.
 * The reading is returned either way; only a search that runs dry adds a fault. Switchboard in
 * PuzzleArguments.cpp follows the same rules, so a change to them belongs in both.
 */
#include "game/minigames/needs/SwitchboardArguments.h"

#include "core/text/SplitText.h"

#include <algorithm>
#include <queue>
#include <set>

namespace game::needs {

SSwitchboardArguments ReadSwitchboardArguments(CArgumentReading& reading)
{
    SSwitchboardArguments read;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const bool positions = parameters[i].first.find("_pos") != std::string::npos;
        if (!positions && parameters[i].first.find("_available") == std::string::npos)
            continue;
        const size_t count = std::min(size_t(kSwitchboardSlots), parameters.size() - i);
        for (size_t slot = 0; !positions && slot < count; ++slot) {
            read.Reaches[slot].clear();
            for (const std::string& piece : kt::core::SplitText(parameters[i + slot].second.c_str(), " ")) {
                int to = 0;
                // The index i + slot ties a bad number to the argument it stands in, not to the
                // first of the run.
                if (reading.Number(i + slot, piece, 1, kSwitchboardSlots, to))
                    read.Reaches[slot].push_back(to - 1);
            }
        }
        i += count - 1;
    }
    // The levers start in slots 1 to 3 and each stays once on its lamp's slot: search
    // every placing of the three from the start.
    std::array<int, kSwitchboardColours> goal{};
    for (int i = 0; i < kSwitchboardColours; ++i)
        goal[size_t(kSwitchboardLampColours[i])] = 6 + i;
    using SPlacing = std::array<int, kSwitchboardColours>;
    std::set<SPlacing> seen = {{0, 1, 2}};
    std::queue<SPlacing> next;
    next.push({0, 1, 2});
    while (!next.empty()) {
        const SPlacing placing = next.front();
        next.pop();
        // Returning here skips the fault at the end.
        if (placing == goal)
            return read;
        // Built anew for each placing, and it counts the lever about to move too; the blocking
        // test allows for that.
        std::array<bool, kSwitchboardSlots> holds{};
        for (int slot : placing)
            holds[size_t(slot)] = true;
        for (size_t lever = 0; lever < placing.size(); ++lever) {
            const int from = placing[lever];
            if (from == goal[lever])
                continue;
            for (int to : read.Reaches[size_t(from)]) {
                if (holds[size_t(to)] || IsSwitchboardMoveBlocked(from + 1, to + 1, holds))
                    continue;
                SPlacing moved = placing;
                moved[lever] = to;
                if (seen.insert(moved).second)
                    next.push(moved);
            }
        }
    }
    reading.Fault("its slots' tracks (\"..._available\") lead no lever to its lamp with the others on theirs");
    return read;
}

} // namespace game::needs
