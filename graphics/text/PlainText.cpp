/*
 * Forwards to the renderer's raw text call with a length of 0, fully zeroed other colours and -1
 * for both last arguments.
 */
#include "graphics/text/PlainText.h"

#include "graphics/Renderer.h"

namespace kt::graphics {

void DrawPlainText(CRenderer& renderer, const CFont* font, const char16_t* text, const core::CRect& rect,
                   uint32_t flags, const core::CColor& colour)
{
    if (!font || !text)
        return;
    const core::CColor none(0, 0, 0, 0);
    renderer.DrawTextRaw(font, text, rect, flags, 0, colour, none, none, none, -1, -1);
}

} // namespace kt::graphics
