/*
 * Provides the entry points for drawing, locating, hit testing and measuring text. Each one lets
 * Prepare check the arguments and reset the shared context and module list, then fills in its
 * module's inputs and outputs, activates it and walks. Prepare must come first, since it would
 * wipe anything set in the context or activated earlier. Modules act in the order of activation at
 * every step.
 */
#include "graphics/text/TextRender.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "graphics/text/Font.h"
#include "graphics/text/TextFlags.h"

#include <climits>

namespace kt::graphics {

namespace {

// Subtracting 1 and masking removes the lowest set bit: 0x60 leaves 0x40, while 0x40 alone and 0
// both leave 0.
bool HasMoreThanOneBit(uint32_t bits)
{
    return (bits & (bits - 1)) != 0;
}

} // namespace

bool CTextRender::Prepare(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags,
                          int length)
{
    core::CLog& log = core::CLog::Instance();
    if (!text) {
        log.Print("graphics", core::LogError, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    if (!font || !font->GetBlock()) {
        log.Print("graphics", core::LogError, "CTextRender::RenderText - no font");
        return false;
    }
    if (length < 0) {
        log.Print("graphics", core::LogError, "CTextRender::RenderText - invalid text length %d", length);
        return false;
    }
    // Measuring drops alignment before the checks below, so conflicting alignment flags do not
    // make it fail.
    if (flags & TextMeasure)
        flags &= ~uint32_t{TextAlignmentMask};
    // The mask includes TextJustify, so justification cannot be combined with a left, centre or
    // right flag.
    if (HasMoreThanOneBit(flags & TextHorizontalMask)) {
        log.Print("graphics", core::LogWarning, "Invalid horizontal text alignment");
        return false;
    }
    if (!(flags & TextHorizontalMask))
        flags |= TextAlignLeft;
    if (HasMoreThanOneBit(flags & TextVerticalMask)) {
        log.Print("graphics", core::LogWarning, "Invalid vertical text alignment");
        return false;
    }
    if (!(flags & TextVerticalMask))
        flags |= TextAlignTop;
    // Tested before the measuring step below clears word wrap, so a measuring call with
    // conflicting wrap flags is still refused.
    if ((flags & TextWordWrap) && (flags & (TextWrapMode2 | TextWrapMode4))) {
        log.Print("graphics", core::LogWarning, "Invalid text wrapping flags");
        return false;
    }
    if (flags & TextMeasure) {
        flags |= TextWrapMode2;
        flags &= ~uint32_t{TextWordWrap};
    }
    // A length of 0 can still remain after this, when the text is empty.
    if (length == 0) {
        const size_t whole = core::WideLength(text);
        length = whole > INT_MAX ? INT_MAX : static_cast<int>(whole);
    }

    // A fresh context drops the colour pointers of the previous call, which may no longer be
    // valid, and sets the selection back to none.
    m_Context = WalkContext();
    m_Context.Font = font;
    m_Context.Text = text;
    m_Context.Length = length;
    m_Context.Rect = rect;
    m_Context.Flags = flags;
    m_Context.LineHeight = static_cast<float>(int64_t{font->GetPixelHeight()} + font->GetPaddingTop() +
                                              font->GetPaddingBottom());
    m_ActiveCount = 0;
    return true;
}

bool CTextRender::RenderText(CRenderer& renderer, CRenderState& state, const CFont* font, const char16_t* text,
                             const core::CRect& rect, uint32_t flags, int length, const core::CColor& textColor,
                             const core::CColor& lineBackColor, const core::CColor& selectedTextColor,
                             const core::CColor& selectionBackColor, int firstSelected, int lastSelected)
{
    if (!Prepare(font, text, rect, flags, length))
        return false;
    // The context keeps addresses, not copies, so these colours need to live only until the walk
    // below ends.
    m_Context.TextColor = &textColor;
    m_Context.LineBackColor = &lineBackColor;
    m_Context.SelectedTextColor = &selectedTextColor;
    m_Context.SelectionBackColor = &selectionBackColor;
    m_Context.FirstSelected = firstSelected;
    m_Context.LastSelected = lastSelected;
    // Activated ahead of the glyph module, so a run left open on one line is filled before the
    // next line's background. Without a background colour the module is left out, yet selected
    // glyphs still take their own text colour.
    if (selectionBackColor.ToArgb() != 0) {
        m_SelectionRender.Renderer = &renderer;
        Activate(m_SelectionRender);
    }
    m_NormalRender.Renderer = &renderer;
    m_NormalRender.State = &state;
    Activate(m_NormalRender);
    if (m_Context.Flags & TextUnderline) {
        m_UnderlineRender.Renderer = &renderer;
        Activate(m_UnderlineRender);
    }
    if (m_Context.Flags & TextStrikeThrough) {
        m_StrikethroughRender.Renderer = &renderer;
        Activate(m_StrikethroughRender);
    }
    // The walk reports nothing back, so true means that the arguments were accepted, not that
    // something was drawn.
    Walk();
    return true;
}

bool CTextRender::GetCharRect(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags,
                              int length, int index, core::CRect& output)
{
    if (!Prepare(font, text, rect, flags, length))
        return false;
    // An empty text has no glyph to visit, so it is answered without a walk and whatever the index
    // is.
    if (m_Context.Length == 0) {
        output = core::CRect(rect.X, rect.Y, 0, 0);
        return true;
    }
    if (index < 0 || index >= m_Context.Length)
        return false;
    // The cleared rectangle marks "nothing found": if the font has none of the characters, it is
    // still clear after the walk and the result is false.
    output = core::CRect();
    m_CharPosCalculator.Output = &output;
    m_CharPosCalculator.Target = index;
    Activate(m_CharPosCalculator);
    Walk();
    return output != core::CRect();
}

bool CTextRender::HitTest(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags,
                          int length, const core::CPoint& point, bool exact, int& index, bool& leftHalf,
                          bool& upperHalf)
{
    if (!Prepare(font, text, rect, flags, length))
        return false;
    // The index is set to -1 when the walk begins, but the two halves are written only with a hit.
    // On -1 they keep the caller's values, and the call still returns true.
    m_HitTester.Exact = exact;
    m_HitTester.Index = &index;
    m_HitTester.LeftHalf = &leftHalf;
    m_HitTester.UpperHalf = &upperHalf;
    m_HitTester.Point = &point;
    Activate(m_HitTester);
    Walk();
    return true;
}

bool CTextRender::MeasureText(const CFont* font, const char16_t* text, const core::CRect& rect, uint32_t flags,
                              int length, core::CPoint& size)
{
    // Adding TextMeasure turns off wrapping and alignment, so the rectangle does not affect the
    // size.
    if (!Prepare(font, text, rect, flags | TextMeasure, length))
        return false;
    // Cleared only after the checks, so a refused call leaves the size alone and an empty text
    // gives zero.
    size = core::CPoint();
    m_TextSizeCalculator.Output = &size;
    Activate(m_TextSizeCalculator);
    Walk();
    return true;
}

} // namespace kt::graphics
