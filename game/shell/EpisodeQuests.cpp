/*
 * Logs each description through "%s", so that a percent sign in the text is not taken for a
 * format.
 */
#include "game/shell/EpisodeQuests.h"

#include "core/diag/Log.h"
#include "qe/dump/PackQuests.h"

#include <string>
#include <vector>

namespace game {

using namespace kt;

void TellLevelsDroppedByEpisodes()
{
    for (const std::string& text : qe::DescribeDroppedLevels(qe::ReadPackQuests()))
        core::CLog::Instance().Print("gamepack", core::LogWarning, "%s", text.c_str());
}

} // namespace game
