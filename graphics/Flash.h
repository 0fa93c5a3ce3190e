#pragma once

namespace kt::graphics {

// Stand-in until Flash movies are hosted: there is no movie to pause or resume.
void PauseAllFlash(bool pause);

} // namespace kt::graphics
