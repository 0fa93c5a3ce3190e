/*
 * Reads the number of the winning key from "win_key" and records a fault when it is not on the
 * wheel.
 */
#include "game/minigames/needs/KeysArguments.h"

#include <climits>

namespace game::needs {

SKeysArguments ReadKeysArguments(CArgumentReading& reading)
{
    SKeysArguments read;
    int given = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first != "win_key")
            continue;
        given = static_cast<int>(i);
        // Any int is let through here, so that a 9 reaches the check below.
        reading.Number(i, parameters[i].second, INT_MIN, INT_MAX, read.WinKey);
    }
    // WinKey starts at 0, so an argument that was not given fails here too.
    if (read.WinKey < 1 || read.WinKey > SKeysArguments::kKeys)
        reading.Fault("its \"win_key\" \"" + (given < 0 ? std::string() : parameters[size_t(given)].second) +
                          "\" is no key 1 to 6 on the wheel, so no key opens the lock",
                      given);
    return read;
}

} // namespace game::needs
