/*
 * Reads the axle each of three gears must turn on from "gear_pivots" and records one fault for the
 * list as a whole if it does not hold exactly three different axles.
 */
#include "game/minigames/needs/GearsArguments.h"

#include "core/text/SplitText.h"

#include <set>

namespace game::needs {

SGearsArguments ReadGearsArguments(CArgumentReading& reading)
{
    constexpr int kGears = SGearsArguments::kGears;
    SGearsArguments read;
    int given = -1;
    size_t words = 0;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first != "gear_pivots")
            continue;
        given = static_cast<int>(i);
        // Starts afresh, so a shorter list keeps no axle from an earlier one.
        read = SGearsArguments();
        const std::vector<std::string> axles = kt::core::SplitText(parameters[i].second.c_str(), " ");
        words = axles.size();
        for (size_t k = 0; k < axles.size() && k < read.Axles.size(); ++k) {
            int axle = 0;
            if (reading.Number(i, axles[k], 1, SGearsArguments::kAxles, axle))
                read.Axles[k] = axle - 1;
        }
    }
    // The set drops repeats, but kNoAxle counts as a member and so is looked for by itself. The
    // word count refuses a fourth axle: "4 9 12 15" fills three places and still faults.
    const std::set<int> distinct(read.Axles.begin(), read.Axles.end());
    if (words != size_t(kGears) || distinct.size() != size_t(kGears) || distinct.count(SGearsArguments::kNoAxle))
        reading.Fault("its \"gear_pivots\" gives no three different axles 1 to 20", given);
    return read;
}

} // namespace game::needs
