#pragma once
#include "core/strings/LocalizedString.h"
#include "gui/tree/Widget.h"

#include <string>

namespace kt::graphics {
class CFont;
}

namespace kt::gui {

// One localized text in one bitmap font inside the widget's insets. Instead of clipping,
// the label can scale its own transform so that the text fits ("auto_scale"); it can wrap
// words, underline, fill a line background and outline its text rectangle. The text
// carrier of the toolkit: buttons, check boxes, lists, combo boxes and the window's tool
// tip build their texts from it. It sends no events.
class CLabelWidget : public CWidget {
public:
    enum EAutoScale : int32_t { AutoScaleNone = 0, AutoScaleFull = 1, AutoScaleMinor = 2, AutoScaleMajor = 3 };

    CLabelWidget();
    CLabelWidget(const graphics::CFont* font, const std::u16string& text, const core::CNameString88& id,
                 uint32_t layer, uint32_t eventMask);

    // The source may hold "$<id>" references; they are resolved from the string table.
    void SetText(const std::u16string& text);
    // The resolved text.
    const std::u16string& GetText() const { return m_Text.GetText(); }
    // Each -1, 0 or 1: left, centre, right and top, centre, bottom; other values add nothing.
    void SetJustification(int horizontal, int vertical);
    uint32_t GetTextFlags() const { return m_TextFlags; }
    // 0 none, 1 full, 2 minor (shrink only), 3 major (grow only); other values are ignored.
    void SetAutoScale(int32_t mode);
    int32_t GetAutoScale() const { return m_AutoScale; }
    // Turns auto-scaling off and scales by the value (0.1 to 100).
    void SetFontScale(float scale);
    float GetScale() const { return m_Scale; }
    void SetWordWrap(bool wordWrap) { m_WordWrap = wordWrap; }
    bool IsWordWrap() const { return m_WordWrap; }
    void SetFrame(bool frame) { m_Frame = frame; }
    void SetUnderline(bool underline) { m_Underline = underline; }
    void SetBackgroundColor(const core::CColor& color) { m_BackgroundColor = color; }
    const core::CColor& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    const graphics::CFont* GetFont() const { return m_Font; }
    // To the preferred size; unless exact, the label only grows.
    void AdjustSize(bool exact);

    // The scaled text's size plus the insets.
    core::CVector2 GetPreferredSize() const override;
    // Template "font", "label_underline", "label_font_scale"; instance "text",
    // "multi_string_flag", "justification", "label_font_scale", "auto_scale"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer& renderer) override;
    void OnUpdate() override {}

    // Inside the insets, in unscaled units (so that, drawn scaled, it covers the widget).
    core::CRect GetTextRect() const;

private:
    // The text's size in unscaled units; none without a font.
    core::CVector2 Measure() const;
    void ApplyScale(float scale);
    // Fits the scale (or the size) to the text after a change.
    void Relayout();

    core::CLocalizedString m_Text;
    const graphics::CFont* m_Font = nullptr;
    core::CColor m_BackgroundColor;
    uint32_t m_TextFlags = 0;
    float m_Scale = 1.0f;
    bool m_WordWrap = false;
    bool m_Frame = false;
    bool m_Underline = false;
    int32_t m_AutoScale = AutoScaleNone;
};

} // namespace kt::gui
