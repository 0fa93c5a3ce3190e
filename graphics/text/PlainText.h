#pragma once
#include "core/math/Color.h"
#include "core/math/Rect.h"

#include <cstdint>

namespace kt::graphics {

class CFont;
class CRenderer;

// Text in one colour, without a line background or a selection, laid out in the
// rectangle by the text flags; nothing without a font or a text.
void DrawPlainText(CRenderer& renderer, const CFont* font, const char16_t* text, const core::CRect& rect,
                   uint32_t flags, const core::CColor& colour = core::CColor());

} // namespace kt::graphics
