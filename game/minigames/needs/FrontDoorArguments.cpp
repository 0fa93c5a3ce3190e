/*
 * Reads which coin belongs in which slot and which slots may swap, then proves that the order can
 * be reached. The arguments are walked once, the "_nearby" ones as a block of six that depends on
 * their order. The neighbours are then merged into groups of connected slots. The checks at the
 * end go from missing coins to repeated coins to unreachable slots, and each returns at its fault
 * because the next relies on it.
 */
#include "game/minigames/needs/FrontDoorArguments.h"

#include "core/text/SplitText.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace game::needs {

SFrontDoorArguments ReadFrontDoorArguments(CArgumentReading& reading)
{
    constexpr int kSlots = SFrontDoorArguments::kSlots;
    constexpr int kNoCoin = SFrontDoorArguments::kNoCoin;
    SFrontDoorArguments read;
    int order = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        if (name == "final_coins_order") {
            order = static_cast<int>(i);
            const std::vector<std::string> names = kt::core::SplitText(value.c_str(), " ");
            if (names.size() > size_t(kSlots))
                reading.Remark("'final_coins_order' names " + std::to_string(names.size()) + " coins for " +
                               std::to_string(kSlots) + " slots");
            for (size_t slot = 0; slot < names.size() && slot < read.Targets.size(); ++slot) {
                // Cleared first, so an unknown name leaves no coin here, even if an earlier
                // "final_coins_order" had set one.
                read.Targets[slot] = kNoCoin;
                for (int coin = 0; coin < kSlots; ++coin) {
                    if (names[slot] == "coin_" + std::to_string(coin + 1))
                        read.Targets[slot] = coin;
                }
            }
        } else if (name.find("_nearby") != std::string::npos) {
            // The block is this argument and five more: with 8 parameters it can start no later
            // than index 2. The test also keeps the index i + slot below within the list.
            if (parameters.size() - i < size_t(kSlots)) {
                reading.Remark("'" + name + "' needs five more parameters after it");
                continue;
            }
            // The names of the five arguments that follow are not looked at; their place alone
            // gives the slot.
            for (size_t slot = 0; slot < read.Neighbours.size(); ++slot) {
                read.Neighbours[slot].clear();
                for (const std::string& number : kt::core::SplitText(parameters[i + slot].second.c_str(), " ")) {
                    int neighbour = 0;
                    if (reading.Number(i + slot, number, 1, kSlots, neighbour))
                        read.Neighbours[slot].push_back(neighbour - 1);
                }
            }
            // With the loop's own step this passes over the whole block, so its other five
            // arguments are not taken as starts of new blocks.
            i += kSlots - 1;
        }
    }
    // Swaps reach every order of the coins within a group of slots joined by neighbours.
    std::array<int, kSlots> group;
    // Each slot begins as a group of its own, being its own root.
    std::iota(group.begin(), group.end(), 0);
    const auto root = [&group](int slot) {
        while (group[size_t(slot)] != slot)
            slot = group[size_t(slot)];
        return slot;
    };
    for (int slot = 0; slot < kSlots; ++slot) {
        // Joining root to root makes a link count both ways, even if just one slot lists the
        // other. If 1 lists 2 and 2 lists 3, all three end at slot 3's root.
        for (int other : read.Neighbours[size_t(slot)])
            group[size_t(root(slot))] = root(other);
    }
    const std::string ordered =
        "its \"final_coins_order\" \"" + (order < 0 ? std::string() : parameters[size_t(order)].second) + "\"";
    const auto missing = std::find(read.Targets.begin(), read.Targets.end(), kNoCoin);
    if (missing != read.Targets.end()) {
        reading.Fault(ordered + " names no coin (coin_1 to coin_6) for slot " +
                          std::to_string(missing - read.Targets.begin() + 1),
                      order);
        return read;
    }
    std::set<int> named;
    for (int coin : read.Targets) {
        // Once this loop passes, six different coins fill six slots, so each coin has exactly one
        // target.
        if (!named.insert(coin).second) {
            reading.Fault(ordered + " names coin_" + std::to_string(coin + 1) + " twice", order);
            return read;
        }
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const int coin = read.Targets[size_t(slot)];
        // Coin n starts in slot n, so the coin's number also serves as its starting slot. It can
        // arrive only if both slots share a root.
        if (root(coin) != root(slot)) {
            reading.Fault("coin_" + std::to_string(coin + 1) + " cannot be moved from slot " + std::to_string(coin + 1) +
                          " to slot " + std::to_string(slot + 1) + " through the slots' neighbours (\"..._nearby\")");
            return read;
        }
    }
    return read;
}

} // namespace game::needs
