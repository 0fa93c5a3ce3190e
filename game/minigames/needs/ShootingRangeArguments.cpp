/*
 * Takes the arrow count from the last argument with the exact name and raises a fault when that
 * leaves no arrow.
 */
#include "game/minigames/needs/ShootingRangeArguments.h"

namespace game::needs {

SShootingRangeArguments ReadShootingRangeArguments(CArgumentReading& reading)
{
    SShootingRangeArguments read;
    // Stays -1 when the argument is missing; otherwise it ties the fault below to the last one
    // given.
    int given = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first != "max_num_arrows")
            continue;
        given = static_cast<int>(i);
        reading.Number(i, parameters[i].second, 0, SShootingRangeArguments::kMostArrows, read.Arrows);
    }
    if (read.Arrows <= 0)
        reading.Fault("its \"max_num_arrows\" gives it no arrow to shoot", given);
    return read;
}

} // namespace game::needs
