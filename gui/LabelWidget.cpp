/*
 * Measures, sizes and draws a single text inside a widget's insets. Loading, a new text or a new
 * justification ends in AdjustSize, which measures through a shared text layout and lets the label
 * grow but not shrink. Setting the font or word wrap alone doesn't resize, so AdjustSize must
 * follow if the size should match. Drawing uses the same text rectangle and flags as measuring,
 * which keeps the two in step.
 */
#include "gui/LabelWidget.h"

#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"
#include "gui/WidgetTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kt::gui {
namespace {

int Whole(float value)
{
    // Only NaN differs from itself; it becomes 0 because converting it to int is undefined.
    if (!(value == value))
        return 0;
    // The upper bound is the largest float below 2^31; INT_MAX itself would round up to 2^31 and
    // overflow the cast.
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

// Measuring needs a text layout but no renderer.
graphics::CTextRender& Measurer()
{
    static graphics::CTextRender* render = new graphics::CTextRender();
    return *render;
}

} // namespace

CLabelWidget::CLabelWidget() : CWidget(core::CNameString88(), 0, 0), m_BackgroundColor(0, 0, 0, 0) {}

void CLabelWidget::SetText(const std::u16string& text)
{
    m_Text = text;
    AdjustSize(false);
}

void CLabelWidget::SetJustification(int horizontal, int vertical)
{
    // Both axes start afresh, and a value other than -1, 0 or 1 leaves its axis without a flag.
    m_TextFlags = 0;
    if (horizontal == -1)
        m_TextFlags |= graphics::TextAlignLeft;
    else if (horizontal == 1)
        m_TextFlags |= graphics::TextAlignRight;
    else if (horizontal == 0)
        m_TextFlags |= graphics::TextAlignCentre;
    if (vertical == -1)
        m_TextFlags |= graphics::TextAlignTop;
    else if (vertical == 1)
        m_TextFlags |= graphics::TextAlignBottom;
    else if (vertical == 0)
        m_TextFlags |= graphics::TextAlignMiddle;
    AdjustSize(false);
}

void CLabelWidget::AdjustSize(bool exact)
{
    core::CVector2 size = GetPreferredSize();
    if (!exact) {
        const core::CVector2& current = GetSize();
        // Each axis grows on its own: a preferred 80 x 20 against a current 100 x 10 gives 100 x
        // 20.
        size = core::CVector2(std::max(size.X, current.X), std::max(size.Y, current.Y));
    }
    SetSize(size.X, size.Y);
}

core::CVector2 CLabelWidget::GetPreferredSize() const
{
    const core::CVector2 text = Measure();
    const CInsets& insets = GetInsets();
    return {text.X + insets.Left + insets.Right, text.Y + insets.Top + insets.Bottom};
}

core::CRect CLabelWidget::GetTextRect() const
{
    const CInsets& insets = GetInsets();
    const core::CVector2& size = GetSize();
    // The insets come off before the fraction is dropped: width 100 with insets of 5.5 on both
    // sides gives X 5 and width 89.
    return core::CRect(Whole(insets.Left), Whole(insets.Top), Whole(size.X - insets.Right - insets.Left),
                       Whole(size.Y - insets.Bottom - insets.Top));
}

core::CVector2 CLabelWidget::Measure() const
{
    if (!m_Font || m_Text.empty())
        return {};
    const core::CRect rect = GetTextRect();
    if (!m_WordWrap) {
        core::CPoint size;
        if (!Measurer().MeasureText(m_Font, m_Text.c_str(), rect, m_TextFlags, 0, size))
            return {};
        return core::CVector2(size);
    }
    core::CRect last;
    // Wrapped height is the bottom of the last character, and the width stays that of the current
    // rectangle, so the label needs its width before it is measured. The early return on empty
    // text keeps the last index from being -1.
    if (!Measurer().GetCharRect(m_Font, m_Text.c_str(), rect, m_TextFlags | graphics::TextWordWrap, 0,
                                static_cast<int>(m_Text.size()) - 1, last))
        return {};
    return {static_cast<float>(rect.Width), static_cast<float>(last.Y + last.Height)};
}

void CLabelWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "label_template");
    m_Font = core::CFontManager::Instance().FindFont(look->GetValue("font").GetText());
    m_Text = core::AnsiToWide(instance.GetValue("text").GetText());
    instance.Read("multi_string_flag", m_WordWrap);

    const std::string justification = instance.GetValue("justification").GetText();
    const auto has = [&](const char* word) { return justification.find(word) != std::string::npos; };
    m_TextFlags = 0;
    // Words are matched anywhere in the string, and "center" serves both axes: alone it centres
    // both, while "left center" means left and vertically in the middle.
    if (has("left"))
        m_TextFlags |= graphics::TextAlignLeft;
    else if (has("right"))
        m_TextFlags |= graphics::TextAlignRight;
    else if (has("center"))
        m_TextFlags |= graphics::TextAlignCentre;
    if (has("top"))
        m_TextFlags |= graphics::TextAlignTop;
    else if (has("bottom"))
        m_TextFlags |= graphics::TextAlignBottom;
    else if (has("center"))
        m_TextFlags |= graphics::TextAlignMiddle;

    CWidget::Load(instance, templates);
    // Sizing comes last because it measures with the font, text, wrap and alignment read above.
    AdjustSize(false);
}

void CLabelWidget::Render(graphics::CRenderer& renderer)
{
    // The base draws first, so the text and frame land on top of it.
    CWidget::Render(renderer);
    const core::CRect rect = GetTextRect();
    if (m_Font && !m_Text.empty()) {
        // Word wrap is kept apart from the alignment flags, which are reset as a whole, and is
        // merged in only for use.
        const uint32_t flags = m_TextFlags | (m_WordWrap ? uint32_t{graphics::TextWordWrap} : 0u);
        const core::CColor none(0, 0, 0, 0);
        renderer.DrawTextRaw(m_Font, m_Text.c_str(), rect, flags, 0, core::CColor(), m_BackgroundColor, none, none,
                             -1, -1);
    }
    // The frame follows the text rectangle inside the insets, and is drawn even when there is no
    // text or font.
    if (m_Frame) {
        const float left = static_cast<float>(rect.X);
        const float top = static_cast<float>(rect.Y);
        const float right = left + static_cast<float>(rect.Width);
        const float bottom = top + static_cast<float>(rect.Height);
        renderer.DrawLine({left, top}, {left, bottom}, m_Color);
        renderer.DrawLine({right, top}, {left, top}, m_Color);
        renderer.DrawLine({right, bottom}, {right, top}, m_Color);
        renderer.DrawLine({left, bottom}, {right, bottom}, m_Color);
    }
}

} // namespace kt::gui
