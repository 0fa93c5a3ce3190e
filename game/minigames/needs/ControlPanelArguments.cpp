/*
 * Turns "win_pos" into the two terminals the plugs must reach, remarking on each value it refuses
 * and recording a fault only when no value was accepted.
 */
#include "game/minigames/needs/ControlPanelArguments.h"

#include "core/text/SplitText.h"

#include <climits>

namespace game::needs {

SControlPanelArguments ReadControlPanelArguments(CArgumentReading& reading)
{
    SControlPanelArguments read;
    int given = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        if (name != "win_pos")
            continue;
        given = static_cast<int>(i);
        // Two terminal numbers; anything else leaves the ones read before.
        const std::vector<std::string> numbers = kt::core::SplitText(value.c_str(), " ");
        // A local pair keeps a half-good value out of the result: "3 20" fails at its second
        // number and changes nothing.
        std::array<int, 2> winning{{0, 0}};
        bool valid = numbers.size() == winning.size();
        // The size test comes first, since numbers[k] needs two words to be there.
        for (size_t k = 0; valid && k < winning.size(); ++k)
            valid = reading.Number(i, numbers[k], INT_MIN, INT_MAX, winning[k]) && winning[k] >= 1 &&
                    winning[k] <= SControlPanelArguments::kTerminals;
        if (!valid) {
            reading.Remark("'win_pos' must be two terminals of 1-" + std::to_string(SControlPanelArguments::kTerminals) +
                           ", not \"" + value + "\"");
            continue;
        }
        // From 1-based to 0-based: "3 14" becomes 2 and 13.
        read.Winning = {winning[0] - 1, winning[1] - 1};
    }
    // Both places are set together, so the first tells for the pair.
    if (read.Winning[0] < 0)
        reading.Fault("its \"win_pos\" \"" + (given < 0 ? std::string() : parameters[size_t(given)].second) +
                          "\" names no two terminals 1 to 14 for the plugs",
                      given);
    return read;
}

} // namespace game::needs
