#include "graphics/Flash.h"

namespace kt::graphics {

void PauseAllFlash(bool pause) {}

} // namespace kt::graphics
