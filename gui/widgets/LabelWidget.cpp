/*
 * Lays out and draws one localized text within the widget's insets. Changes of text, justification
 * or auto-scale mode go through Relayout, which either grows the widget to the text or changes the
 * scale in the widget's transform so that the text fits. Measure and GetTextRect work in unscaled
 * units, and m_Scale links these to the widget's size. Load fills the fields first and lays out
 * once at the end.
 */
#include "gui/widgets/LabelWidget.h"

#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"
#include "gui/widgets/TextMeasurer.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>
#include <string>

namespace kt::gui {
namespace {

// Cuts toward zero, so 12.9 becomes 12. NaN gives 0, and the clamp keeps the cast defined:
// 2147483520 is the largest float below 2^31, which itself no longer fits an int.
int Whole(float value)
{
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

uint32_t HorizontalFlag(int horizontal)
{
    switch (horizontal) {
    case -1:
        return graphics::TextAlignLeft;
    case 0:
        return graphics::TextAlignCentre;
    case 1:
        return graphics::TextAlignRight;
    default:
        return 0;
    }
}

uint32_t VerticalFlag(int vertical)
{
    switch (vertical) {
    case -1:
        return graphics::TextAlignTop;
    case 0:
        return graphics::TextAlignMiddle;
    case 1:
        return graphics::TextAlignBottom;
    default:
        return 0;
    }
}

} // namespace

CLabelWidget::CLabelWidget() : CLabelWidget(nullptr, std::u16string(), core::CNameString88(), 0, 0) {}

CLabelWidget::CLabelWidget(const graphics::CFont* font, const std::u16string& text, const core::CNameString88& id,
                           uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Font(font), m_BackgroundColor(0, 0, 0, 0)
{
    // The new widget has no room yet, so the Relayout in SetText ends in AdjustSize and gives the
    // label its first size.
    SetText(text);
}

void CLabelWidget::SetText(const std::u16string& text)
{
    m_Text.SetSource(text);
    Relayout();
}

void CLabelWidget::SetJustification(int horizontal, int vertical)
{
    m_TextFlags = HorizontalFlag(horizontal) | VerticalFlag(vertical);
    Relayout();
}

void CLabelWidget::SetAutoScale(int32_t mode)
{
    if (mode < AutoScaleNone || mode > AutoScaleMajor)
        return;
    m_AutoScale = mode;
    Relayout();
}

void CLabelWidget::SetFontScale(float scale)
{
    // Must be off, or the next Relayout would replace the chosen scale with a fitted one.
    m_AutoScale = AutoScaleNone;
    ApplyScale(scale);
}

void CLabelWidget::AdjustSize(bool exact)
{
    core::CVector2 size = GetPreferredSize();
    if (!exact) {
        const core::CVector2& current = GetSize();
        // Each axis grows on its own: preferred 80 by 20 against a current 100 by 10 gives 100 by
        // 20.
        size = core::CVector2(std::max(size.X, current.X), std::max(size.Y, current.Y));
    }
    SetSize(size.X, size.Y);
}

core::CVector2 CLabelWidget::GetPreferredSize() const
{
    const core::CVector2 text = Measure();
    const CInsets& insets = GetInsets();
    // Only the text is scaled, not the insets: a text 50 wide at scale 2 with side insets of 5
    // needs 110.
    return {m_Scale * text.X + insets.Left + insets.Right, m_Scale * text.Y + insets.Top + insets.Bottom};
}

core::CRect CLabelWidget::GetTextRect() const
{
    const CInsets& insets = GetInsets();
    const core::CVector2& size = GetSize();
    // The transform multiplies by m_Scale when drawing, so the size is divided by it first: 200
    // wide at scale 2 with side insets of 5 leaves 200 / 2 - 10 = 90 units.
    return core::CRect(Whole(insets.Left), Whole(insets.Top), Whole(size.X / m_Scale - insets.Right - insets.Left),
                       Whole(size.Y / m_Scale - insets.Bottom - insets.Top));
}

core::CVector2 CLabelWidget::Measure() const
{
    const std::u16string& text = m_Text.GetText();
    if (!m_Font || text.empty())
        return {};
    const core::CRect rect = GetTextRect();
    if (!m_WordWrap) {
        core::CPoint size;
        if (!GetTextMeasurer().MeasureText(m_Font, text.c_str(), rect, m_TextFlags, 0, size))
            return {};
        return core::CVector2(size);
    }
    // Wrapped text is as wide as its rectangle, and its height is the bottom edge of the last
    // character: Y 30 and height 12 give 42. The index size - 1 is valid because an empty text has
    // already returned.
    core::CRect last;
    if (!GetTextMeasurer().GetCharRect(m_Font, text.c_str(), rect, m_TextFlags | graphics::TextWordWrap, 0,
                                       static_cast<int>(text.size()) - 1, last))
        return {};
    return {static_cast<float>(rect.Width), static_cast<float>(last.Y + last.Height)};
}

void CLabelWidget::ApplyScale(float scale)
{
    // NaN passes through clamp unchanged and would spoil the transform for good, so it is dropped
    // here.
    if (!(scale == scale))
        return;
    scale = std::clamp(scale, 0.1f, 100.0f);
    // Takes the old scale out before the new one goes in, so that scales do not pile up: going
    // from 2 to 3 multiplies by 0.5 and then by 3. The division is sound because m_Scale starts at
    // 1 and is written only here, after the clamp to at least 0.1.
    core::CMatrix3 transform = core::CMatrix3::Multiply(m_Transform, core::CMatrix3::Scale(1.0f / m_Scale, 1.0f / m_Scale));
    transform = core::CMatrix3::Multiply(transform, core::CMatrix3::Scale(scale, scale));
    SetTransform(transform);
    m_Scale = scale;
}

// Setters such as SetFont and SetWordWrap only store their value, so the fit does not follow them
// until something calls this again.
void CLabelWidget::Relayout()
{
    const CInsets& insets = GetInsets();
    const core::CVector2& size = GetSize();
    const float availableX = size.X - insets.Left - insets.Right;
    const float availableY = size.Y - insets.Top - insets.Bottom;
    if (availableX <= 0.0f || availableY <= 0.0f) {
        // Without room there is no ratio to compute. The mode is really switched off, not just
        // skipped, so a label needs a size larger than its insets before SetAutoScale can take
        // effect.
        m_AutoScale = AutoScaleNone;
        AdjustSize(false);
        return;
    }
    if (m_AutoScale == AutoScaleNone) {
        AdjustSize(false);
        return;
    }
    const core::CVector2 m = Measure();
    // An empty text (or one without glyphs) has no size to fit: the scale stays.
    if (m.X <= 0.0f || m.Y <= 0.0f)
        return;
    // The tighter axis decides: room of 100 by 40 for a text of 50 by 10 gives min(4, 2) = 2. Full
    // and major use 2, while minor holds it at 1.
    float k = std::min(availableY / m.Y, availableX / m.X);
    if (m_AutoScale == AutoScaleMinor && k > 1.0f)
        k = 1.0f;
    else if (m_AutoScale == AutoScaleMajor && k < 1.0f)
        k = 1.0f;
    ApplyScale(k);
}

void CLabelWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "label_template");
    m_Font = core::CFontManager::Instance().FindFont(look->GetValue("font").GetText());
    look->Read("label_underline", m_Underline);
    // Goes straight to the source instead of through SetText, whose Relayout would run before the
    // remaining keys are read.
    m_Text.SetSource(core::AnsiToWide(instance.GetValue("text").GetText()));
    instance.Read("multi_string_flag", m_WordWrap);

    const std::string justification = instance.GetValue("justification").GetText();
    const auto has = [&](const char* word) { return justification.find(word) != std::string::npos; };
    m_TextFlags = 0;
    // The words are searched for anywhere in the string, and "center" serves each axis that has no
    // word of its own: "left center" is left and middle, "top center" is top and centred, "center"
    // alone is centred both ways.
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

    // The template comes first, so a scale in the instance wins. A scale that stays at 0 changes
    // nothing.
    for (const core::CSettingsGroup* group : {static_cast<const core::CSettingsGroup*>(look.get()), &instance}) {
        float scale = 0.0f;
        group->Read("label_font_scale", scale);
        if (scale > 0.001f)
            SetFontScale(scale);
    }
    // Read after the scales, because SetFontScale resets m_AutoScale.
    const std::string autoScale = instance.GetValue("auto_scale").GetText();
    if (autoScale == "full")
        m_AutoScale = AutoScaleFull;
    else if (autoScale == "major")
        m_AutoScale = AutoScaleMajor;
    else if (autoScale == "minor")
        m_AutoScale = AutoScaleMinor;
    else
        m_AutoScale = AutoScaleNone;
    Relayout();
}

void CLabelWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    if (!m_Font)
        return;
    const core::CRect rect = GetTextRect();
    // Wrapping and underlining live in their own fields and join the flags only here, so
    // SetJustification can replace m_TextFlags without losing them.
    uint32_t flags = m_TextFlags;
    if (m_WordWrap)
        flags |= graphics::TextWordWrap;
    if (m_Underline)
        flags |= graphics::TextUnderline;
    const core::CColor none(0, 0, 0, 0);
    renderer.DrawTextRaw(m_Font, m_Text.GetText().c_str(), rect, flags, 0, core::CColor(), m_BackgroundColor, none,
                         none, -1, -1);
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
