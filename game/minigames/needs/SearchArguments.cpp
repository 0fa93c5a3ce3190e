/*
 * Sorts each argument of the hidden-object search into a field by a word found in its name, with a
 * later argument replacing an earlier one, and faults a missing reward.
 */
#include "game/minigames/needs/SearchArguments.h"

namespace game::needs {

SSearchArguments ReadSearchArguments(CArgumentReading& reading)
{
    SSearchArguments read;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& name = parameters[i].first;
        const auto& value = parameters[i].second;
        const auto holds = [&name](const char* part) { return name.find(part) != std::string::npos; };
        // The order of the tests decides for a name that holds several of the words: only the
        // first match is used.
        if (holds("leave_area")) {
            read.LeaveArea = value;
        } else if (holds("index")) {
            reading.Number(i, value, -99999, 99999, read.Index);
        } else if (holds("prev_scene")) {
            read.PrevScene = value;
        } else if (holds("item1") || holds("item_composite")) {
            read.Reward = value;
            // A name with both words counts as "item1", so the reward is then not composite.
            read.RewardComposite = !holds("item1");
        }
    }
    if (!read.Reward)
        reading.Fault("it names no reward (\"item1\" or \"item_composite\")");
    return read;
}

} // namespace game::needs
