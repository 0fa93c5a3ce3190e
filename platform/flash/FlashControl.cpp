/*
 * Creates flash controls through a replaceable maker, giving null while none is set.
 */
#include "platform/flash/FlashControl.h"

#include <utility>

namespace kt::platform::flash {
namespace {

FlashControlMaker& Maker()
{
    // Built on first use, so it is ready even during static initialization.
    static FlashControlMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<IFlashControl> CreateFlashControl()
{
    const FlashControlMaker& maker = Maker();
    return maker ? maker() : nullptr;
}

void SetFlashControlMaker(FlashControlMaker maker) { Maker() = std::move(maker); }

} // namespace kt::platform::flash
