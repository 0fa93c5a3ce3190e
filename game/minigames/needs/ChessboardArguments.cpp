/*
 * Fills twelve turn counts from "parts_need_rotate" in two passes: the first copies the words in,
 * the second checks the range of what is left in the result, so parts that were never given pass
 * as 0.
 */
#include "game/minigames/needs/ChessboardArguments.h"

#include "core/text/SplitText.h"

#include <climits>

namespace game::needs {

SChessboardArguments ReadChessboardArguments(CArgumentReading& reading)
{
    SChessboardArguments read;
    int given = -1;
    const SParameterList& parameters = reading.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first != "parts_need_rotate")
            continue;
        given = static_cast<int>(i);
        const std::vector<std::string> turns = kt::core::SplitText(parameters[i].second.c_str(), " ");
        if (turns.size() != size_t(SChessboardArguments::kParts))
            reading.Remark("'parts_need_rotate' holds " + std::to_string(turns.size()) + " numbers, not " +
                           std::to_string(SChessboardArguments::kParts));
        // Both bounds are needed: words after the twelfth are ignored, and a shorter list leaves
        // the later parts as they were.
        for (size_t k = 0; k < turns.size() && k < read.Turns.size(); ++k)
            reading.Number(i, turns[k], INT_MIN, INT_MAX, read.Turns[k]);
    }
    for (size_t k = 0; k < read.Turns.size(); ++k) {
        // The call above lets through the full range of int, so 5 turns are caught here. Only the
        // first such part is reported.
        if (read.Turns[k] < 0 || read.Turns[k] > 3) {
            reading.Fault("its \"parts_need_rotate\" asks part " + std::to_string(k + 1) + " to be turned " +
                              std::to_string(read.Turns[k]) + " times, where a part is turned 0 to 3 times",
                          given);
            break;
        }
    }
    return read;
}

} // namespace game::needs
