#pragma once
#include "gui/Widget.h"

#include <string>

namespace kt::gui {

// Stand-in for the tool-tip carrier until tool tips are shown: an invisible child that
// covers its widget and keeps the text.
class CToolTipHelperWidget : public CWidget {
public:
    CToolTipHelperWidget();

    // Follows the parent's size on every side.
    void SetParent(CBaseWidget* parent) override;

    void SetText(const std::u16string& text) { m_Text = text; }
    const std::u16string& GetText() const { return m_Text; }

private:
    std::u16string m_Text;
};

} // namespace kt::gui
