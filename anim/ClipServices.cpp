/*
 * Hands out the time system for element clocks; setting null brings back the program's shared
 * instance.
 */
#include "anim/ClipServices.h"

#include "core/time/TimeSystem.h"

namespace kt::misc::anim {
namespace {

core::CTimeSystem* g_Time = nullptr;

} // namespace

core::CTimeSystem& ClipTime()
{
    return g_Time ? *g_Time : core::CTimeSystem::Instance();
}

void SetClipTimeSystem(core::CTimeSystem* system)
{
    g_Time = system;
}

} // namespace kt::misc::anim
