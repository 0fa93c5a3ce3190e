/*
 * Takes the number of right guesses from "need_guess_count", within 0 to 1000, and leaves it at 0
 * without that argument.
 */
#include "game/minigames/needs/CircusOfficeArguments.h"

namespace game::needs {

SCircusOfficeArguments ReadCircusOfficeArguments(CArgumentReading& reading)
{
    SCircusOfficeArguments read;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        // The loop goes on after a match, so a later argument overrides.
        if (parameters[i].first == "need_guess_count")
            reading.Number(i, parameters[i].second, 0, SCircusOfficeArguments::kMostGuesses, read.Guesses);
    }
    return read;
}

} // namespace game::needs
