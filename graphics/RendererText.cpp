/*
 * Passes the renderer's text calls on to the text renderer in m_TextRender, along with the
 * renderer itself and its render state. The string versions hand their buffer to the raw-pointer
 * versions. The versions that take a point first turn it and two alignment modes into a box of
 * 1000 by 1000 and matching alignment flags.
 */
#include "graphics/Renderer.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"

// The renderer's text draws: all layout and drawing is the text renderer's.
namespace kt::graphics {

namespace {

// Where the box around a point starts on one axis, and the alignment that goes with it.
float BoxStart(float at, int mode, uint32_t centre, uint32_t end, uint32_t& flags)
{
    // Half the box lies before the point: at = 300 starts it at -200, so its middle falls on 300.
    if (mode == 0) {
        flags |= centre;
        return at - 500.0f;
    }
    // The box ends on the point: at = 300 starts it at -700.
    if (mode == 1) {
        flags |= end;
        return at - 1000.0f;
    }
    // Other modes start the box at the point and add no flag.
    return at;
}

} // namespace

void CRenderer::DrawText(const CFont* font, const std::u16string& text, const core::CRect& rect, uint32_t flags,
                         int length, const core::CColor& textColour, const core::CColor& lineBackColour,
                         const core::CColor& selectedTextColour, const core::CColor& selectionBackColour,
                         int firstSelected, int lastSelected)
{
    // Only the pointer goes on, not the string's size; length is passed just as the caller gave
    // it.
    DrawTextRaw(font, text.c_str(), rect, flags, length, textColour, lineBackColour, selectedTextColour,
                selectionBackColour, firstSelected, lastSelected);
}

void CRenderer::DrawTextRaw(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags,
                            int length, const core::CColor& textColour, const core::CColor& lineBackColour,
                            const core::CColor& selectedTextColour, const core::CColor& selectionBackColour,
                            int firstSelected, int lastSelected)
{
    m_TextRender->RenderText(*this, *m_RenderState, font, text, rect, flags, length, textColour, lineBackColour,
                             selectedTextColour, selectionBackColour, firstSelected, lastSelected);
}

void CRenderer::DrawTextAt(const CFont* font, const std::u16string& text, float x, float y, int horizontalMode,
                           int verticalMode, int unused, const core::CColor& textColour,
                           const core::CColor& lineBackColour)
{
    DrawTextAtRaw(font, text.c_str(), x, y, horizontalMode, verticalMode, unused, textColour, lineBackColour);
}

void CRenderer::DrawTextAtRaw(const CFont* font, const char16_t* text, float x, float y, int horizontalMode,
                              int verticalMode, int, const core::CColor& textColour,
                              const core::CColor& lineBackColour)
{
    // The null test must come before the read of the first character; empty text ends here as
    // well.
    if (!font || !text || !*text)
        return;
    uint32_t flags = 0;
    // Both axes add their bits to the same flags, so these calls must come before RenderText reads
    // them.
    const float left = BoxStart(x, horizontalMode, TextAlignCentre, TextAlignRight, flags);
    const float top = BoxStart(y, verticalMode, TextAlignMiddle, TextAlignBottom, flags);
    const core::CColor none(0, 0, 0, 0);
    // BoxStart's 500 and 1000 are half and all of this box size, so the three numbers must change
    // together.
    m_TextRender->RenderText(*this, *m_RenderState, font, text, core::CRect(left, top, 1000, 1000), flags, 0,
                             textColour, lineBackColour, none, none, -1, -1);
}

} // namespace kt::graphics
