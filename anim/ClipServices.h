#pragma once

namespace kt::core {
class CTimeSystem;
}

namespace kt::misc::anim {

// The time system element clocks run on: the program's, unless a test set one of its own.
core::CTimeSystem& ClipTime();
void SetClipTimeSystem(core::CTimeSystem* system);

} // namespace kt::misc::anim
