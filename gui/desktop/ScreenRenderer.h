#pragma once
#include "core/math/Vector2.h"

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

// The renderer that draws the GUI: its logical screen bounds dragged windows and its
// full-screen state keeps the pointer on the game area. The application sets it once
// and clears it before the renderer goes; null until then.
void SetScreenRenderer(graphics::CRenderer* renderer);
graphics::CRenderer* GetScreenRenderer();

// The logical screen's size: the renderer's source size, 1024 x 768 while there is none.
core::CPoint GetScreenSize();

} // namespace kt::gui
