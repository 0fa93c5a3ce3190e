/*
 * Answers the finishing frame while one is set, otherwise the root time group's last delta, or 0
 * without a root group.
 */
#include "game/minigames/PuzzleClock.h"

#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"

namespace game {

namespace {

int g_FinishingFrameMs = 0;

} // namespace

int PuzzleFrameTime()
{
    if (g_FinishingFrameMs)
        return g_FinishingFrameMs;
    const kt::core::CTimeGroup* root = kt::core::CTimeSystem::Instance().GetRootGroup();
    return root ? root->GetLastDelta() : 0;
}

CFinishingFrames::CFinishingFrames()
{
    g_FinishingFrameMs = kFrameMs;
}

CFinishingFrames::~CFinishingFrames()
{
    // Keep one alive at a time: the first to go resets this for all.
    g_FinishingFrameMs = 0;
}

} // namespace game
