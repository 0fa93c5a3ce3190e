#pragma once

namespace kt::graphics {
class CTextRender;
}

namespace kt::gui {

// The text layout the widgets measure with, hit-test and place carets by outside of
// drawing; it needs no renderer. Main thread only, like the widgets.
graphics::CTextRender& GetTextMeasurer();

} // namespace kt::gui
