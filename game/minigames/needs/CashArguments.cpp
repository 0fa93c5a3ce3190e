/*
 * Picks the last "win_combination" out of the arguments and tests whether its characters could all
 * be pressed on digit keys, recording a single fault if they could not.
 */
#include "game/minigames/needs/CashArguments.h"

namespace game::needs {

SCashArguments ReadCashArguments(CArgumentReading& reading)
{
    SCashArguments read;
    int given = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first == "win_combination") {
            given = static_cast<int>(i);
            read.Combination = parameters[i].second;
        }
    }
    const std::string& combination = read.Combination;
    bool keyable = !combination.empty() && combination.size() <= 10;
    for (size_t i = 0; keyable && i < combination.size(); ++i) {
        const char c = combination[i];
        // The find gives a character's first place, so a repeat fails: in "1231" the last 1 is
        // found at 0, not at 3.
        keyable = c >= '0' && c <= '9' && combination.find(c) == i;
    }
    if (!keyable)
        reading.Fault("its \"win_combination\" \"" + combination + "\" cannot be keyed in (each digit at most once)",
                      given);
    return read;
}

} // namespace game::needs
