/*
 * Reads two puzzles whose arguments carry a piece's number in their names, and works out whether
 * each puzzle can be finished. PieceOfName picks the arguments that matter and gives the piece,
 * whose links are then stored 0-based. The sabers are tested by drawing them in rounds until
 * nothing more comes free. The latches are tested by trying every set of clicks.
 */
#include "game/minigames/needs/HoldingArguments.h"

#include "core/text/SplitText.h"

#include <algorithm>

namespace game::needs {
namespace {

using kt::core::SplitText;

// "1, 2 and 3".
std::string ListNumbers(const std::vector<int>& numbers)
{
    std::string list;
    for (size_t i = 0; i < numbers.size(); ++i)
        list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return list;
}

// The piece numbered at the start of the argument's name ("3_links"), 1 to count; the
// argument is read only when its name holds the part.
bool PieceOfName(CArgumentReading& reading, size_t index, const char* part, const char* separators, int count,
                 int& piece)
{
    const std::string& name = reading.Parameters()[index].first;
    // Tested before the number is read, so that other arguments are passed over without being
    // asked for one.
    if (name.find(part) == std::string::npos)
        return false;
    const std::vector<std::string> pieces = SplitText(name.c_str(), separators);
    return !pieces.empty() && reading.NameNumber(index, pieces[0], 1, count, piece);
}

} // namespace

// Collects the holders of each saber, then plays the drawing through. The order of drawing does
// not matter, since a drawn saber can only free others.
SSabersArguments ReadSabersArguments(CArgumentReading& reading)
{
    SSabersArguments read;
    for (size_t i = 0; i < reading.Parameters().size(); ++i) {
        int saber = 0;
        if (!PieceOfName(reading, i, "_block_sabers", "_ ", SSabersArguments::kSabers, saber))
            continue;
        for (const std::string& piece : SplitText(reading.Parameters()[i].second.c_str(), " ")) {
            int holder = 0;
            if (reading.Number(i, piece, 1, SSabersArguments::kSabers, holder))
                read.Holders[size_t(saber - 1)].push_back(holder - 1);
        }
    }
    std::array<bool, SSabersArguments::kSabers> drawn{};
    // Each round may free sabers for the next, and the loop ends after a round that draws none. If
    // 1 is held by 2 and 2 by 3, the first round draws 3, the second 2 and the third 1.
    for (bool more = true; more;) {
        more = false;
        for (size_t k = 0; k < drawn.size(); ++k) {
            const std::vector<int>& holders = read.Holders[k];
            // With no holders all_of gives true, so an unheld saber is free at once.
            const bool free = std::all_of(holders.begin(), holders.end(), [&drawn](int holder) { return drawn[size_t(holder)]; });
            if (!drawn[k] && free)
                drawn[k] = more = true;
        }
    }
    // What stays undrawn is in a ring or held, directly or through others, by one. The numbers go
    // back to 1-based for the message.
    std::vector<int> held;
    for (size_t k = 0; k < drawn.size(); ++k) {
        if (!drawn[k])
            held.push_back(int(k) + 1);
    }
    if (!held.empty())
        reading.Fault("its sabers " + ListNumbers(held) + " hold one another (\"..._block_sabers\"), so none of them " +
                      "can be drawn");
    return read;
}

// Zero would mean the first latch, so the links are filled with -1 for none.
STavernBoxArguments::STavernBoxArguments()
{
    for (auto& pair : Links)
        pair = {{-1, -1}};
}

// Stores up to two links for each latch, then searches for clicks that shut all six.
STavernBoxArguments ReadTavernBoxArguments(CArgumentReading& reading)
{
    constexpr int kLatches = STavernBoxArguments::kLatches;
    STavernBoxArguments read;
    for (size_t i = 0; i < reading.Parameters().size(); ++i) {
        int latch = 0;
        if (!PieceOfName(reading, i, "_links", "_", kLatches, latch))
            continue;
        const std::vector<std::string> links = SplitText(reading.Parameters()[i].second.c_str(), " ");
        if (links.size() != 2)
            reading.Remark("'" + reading.Parameters()[i].first + "' lists " + std::to_string(links.size()) +
                           " latches, not 2");
        for (size_t k = 0; k < links.size() && k < 2; ++k) {
            int link = 0;
            if (reading.Number(i, links[k], 1, kLatches, link))
                read.Links[size_t(latch - 1)][k] = link - 1;
        }
    }
    // Every latch starts open; a click flips a latch and its links. Clicks in any order
    // give the same latches, and a latch clicked twice undoes itself: try each set.
    std::array<unsigned, kLatches> flips{};
    for (int n = 0; n < kLatches; ++n) {
        // One bit a latch: latch 1 linked to 2 and 3 gives binary 000111. With exclusive or, a
        // link named twice cancels out, just as two flips would.
        flips[size_t(n)] = 1u << n;
        for (int link : read.Links[size_t(n)])
            flips[size_t(n)] ^= link >= 0 ? 1u << link : 0u;
    }
    constexpr unsigned kAllOpen = (1u << kLatches) - 1;
    // Each value from 0 to 63 is one set of clicked latches, so 64 tries cover every case.
    for (unsigned clicked = 0; clicked <= kAllOpen; ++clicked) {
        unsigned open = kAllOpen;
        for (int n = 0; n < kLatches; ++n)
            open ^= clicked & (1u << n) ? flips[size_t(n)] : 0u;
        if (open == 0)
            return read;
    }
    reading.Fault("its latches' links (\"..._links\") leave no way to shut all six latches");
    return read;
}

} // namespace game::needs
