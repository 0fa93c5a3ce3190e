#pragma once
#include "gui/Widget.h"

#include <string>

namespace kt::graphics {
class CFont;
}

namespace kt::gui {

// Stand-in for the label widget until text widgets are built: one text in one font
// inside the insets, sized to its text, as the window's tool tip needs it. It neither
// scales its text nor resolves string references.
class CLabelWidget : public CWidget {
public:
    CLabelWidget();

    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return m_Text; }
    // Each -1, 0 or 1: left, centre, right and top, centre, bottom.
    void SetJustification(int horizontal, int vertical);
    uint32_t GetTextFlags() const { return m_TextFlags; }
    void SetWordWrap(bool wordWrap) { m_WordWrap = wordWrap; }
    bool IsWordWrap() const { return m_WordWrap; }
    void SetFrame(bool frame) { m_Frame = frame; }
    void SetBackgroundColor(const core::CColor& color) { m_BackgroundColor = color; }
    const core::CColor& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    // To the preferred size; unless exact, the label only grows.
    void AdjustSize(bool exact);

    // The text's size plus the insets.
    core::CVector2 GetPreferredSize() const override;
    // Template "font"; instance "text", "multi_string_flag", "justification"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer& renderer) override;

private:
    // Inside the insets, in whole pixels.
    core::CRect GetTextRect() const;
    // The text's size without the insets; none without a font.
    core::CVector2 Measure() const;

    std::u16string m_Text;
    const graphics::CFont* m_Font = nullptr;
    core::CColor m_BackgroundColor;
    uint32_t m_TextFlags = 0;
    bool m_WordWrap = false;
    bool m_Frame = false;
};

} // namespace kt::gui
