#pragma once

namespace kt::platform::gpu {

// Whether devices keep each presented frame readable from their back buffer until the
// next frame is drawn (on by default: tests and runs that keep their last frame read it
// after the present). Without it, a frame of the window's size goes straight into the
// window, which saves a copy, and the driver's work for it, at every present. A device
// reads the setting when it is created or reset.
void SetKeepPresentedFrame(bool keep);
bool KeepsPresentedFrame();

} // namespace kt::platform::gpu
