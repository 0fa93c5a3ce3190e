/*
 * Turns the order of a swap puzzle into piece indexes, one a slot. The two public readers build
 * the list of piece names and hand it to one shared routine, which splits the text with
 * ReadWordByWord, looks each word up and faults anything but a full order.
 */
#include "game/minigames/needs/SwapArguments.h"

#include <algorithm>
#include <set>

namespace game::needs {
namespace {

// The order (the last given) read word by word, one word a slot; a fault when it is no
// order of the pieces, for swaps reach every order and no other.
SSwapArguments ReadSwapOrder(CArgumentReading& reading, const std::string& name, const std::vector<std::string>& pieces)
{
    const SParameterList& parameters = reading.Parameters();
    int given = -1;
    for (size_t i = 0; i < parameters.size(); ++i)
        given = parameters[i].first == name ? static_cast<int>(i) : given;
    SSwapArguments read;
    const std::vector<std::string> names =
        ReadWordByWord(given < 0 ? std::string() : parameters[size_t(given)].second, pieces.size());
    // A word that is no piece gets pieces.size(), as find then returns the end.
    for (const std::string& piece : names)
        read.Solution.push_back(static_cast<int>(std::find(pieces.begin(), pieces.end(), piece) - pieces.begin()));
    const std::set<int> named(read.Solution.begin(), read.Solution.end());
    // Both tests are needed: with nine cards, eight right names and one unknown still make nine
    // different numbers, and only the search for 9 finds the unknown one.
    if (named.size() != pieces.size() || named.count(static_cast<int>(pieces.size())))
        reading.Fault("its \"" + name + "\" names no order of " + pieces.front() + " to " + pieces.back(), given);
    return read;
}

} // namespace

SSwapArguments ReadMakeupArguments(CArgumentReading& reading)
{
    std::vector<std::string> cards;
    // The position in this list is the number stored in Solution: card_11 is 0, card_23 is 5.
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column)
            cards.push_back("card_" + std::to_string(row) + std::to_string(column));
    }
    return ReadSwapOrder(reading, "final_cards_order", cards);
}

SSwapArguments ReadMosaicArguments(CArgumentReading& reading)
{
    std::vector<std::string> parts;
    for (int n = 1; n <= 12; ++n)
        parts.push_back("part_" + std::to_string(n));
    return ReadSwapOrder(reading, "final_parts_order", parts);
}

std::vector<std::string> ReadWordByWord(const std::string& text, size_t count)
{
    std::vector<std::string> names;
    std::string rest = text;
    while (names.size() < count) {
        const size_t blank = rest.find(' ');
        if (blank == std::string::npos) {
            // For a count of four, "a b c" gives a, b, c, c.
            names.resize(count, rest);
            break;
        }
        names.push_back(rest.substr(0, blank));
        rest.erase(0, blank + 1);
    }
    return names;
}

} // namespace game::needs
