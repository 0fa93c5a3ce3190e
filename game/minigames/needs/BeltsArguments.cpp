/*
 * Reads the pulley order into a list and reports what makes it unplayable. Faults and remarks go
 * to the reading passed in, while the list is returned even when faults were found.
 */
#include "game/minigames/needs/BeltsArguments.h"

#include "core/text/SplitText.h"

#include <algorithm>

namespace game::needs {

SBeltsArguments ReadBeltsArguments(CArgumentReading& reading)
{
    constexpr int kPulleys = SBeltsArguments::kPulleys;
    SBeltsArguments read;
    int given = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first != "pulleys_order")
            continue;
        given = static_cast<int>(i);
        // A repeated parameter replaces the earlier list, but faults already reported for the
        // earlier one stay.
        read.Order.clear();
        for (const std::string& word : kt::core::SplitText(parameters[i].second.c_str(), " ")) {
            int pulley = 0;
            reading.Number(i, word, 1, kPulleys, pulley);
            // A bad word is kept as 0, so later pulleys hold their places: "3 x 1" gives 3, 0, 1.
            read.Order.push_back(pulley);
        }
    }
    const std::string order = given < 0 ? std::string() : parameters[size_t(given)].second;
    if (read.Order.empty()) {
        reading.Fault("its \"pulleys_order\" \"" + order + "\" is no list of pulleys 1 to 11", given);
        return read;
    }
    if (read.Order.front() != 1)
        reading.Remark("'pulleys_order' does not start at pulley 1");
    // The search stops at the shorter of the list and 11 places, so a 1 in twelfth place does not
    // count.
    const auto places = read.Order.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(read.Order.size()), kPulleys);
    if (std::find(read.Order.begin(), places, 1) == places)
        reading.Fault("its \"pulleys_order\" \"" + order + "\" holds no 1 among its first 11 places, so the chain "
                      "starts at no pulley",
                      given);
    return read;
}

} // namespace game::needs
