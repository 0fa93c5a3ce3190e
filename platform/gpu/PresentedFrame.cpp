/*
 * Holds one process-wide flag, atomic so that threads may set and read it without a lock.
 */
#include "platform/gpu/PresentedFrame.h"

#include <atomic>

namespace kt::platform::gpu {
namespace {

std::atomic<bool> g_KeepPresentedFrame{true};

} // namespace

void SetKeepPresentedFrame(bool keep)
{
    g_KeepPresentedFrame = keep;
}

bool KeepsPresentedFrame()
{
    return g_KeepPresentedFrame;
}

} // namespace kt::platform::gpu
