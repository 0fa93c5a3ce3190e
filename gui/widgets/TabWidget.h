#pragma once
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <utility>
#include <vector>

namespace kt::gui {

class CButtonWidget;
class CImageWidget;

// A set of pages: a row of tab buttons on top (or a column on the left) and a panel per
// tab, of which one shows. The selected tab's button is disabled (its disabled picture
// is the look of the current tab) and drawn in front; pressing another tab's button
// shows its panel and sends "panel_selected".
class CTabWidget : public CWidget {
public:
    explicit CTabWidget(const core::CNameString88& id = core::CNameString88(), uint32_t layer = 0,
                        uint32_t eventMask = 0);
    ~CTabWidget() override;

    // Out of range or the current tab: nothing happens, nothing is sent.
    void SelectTab(int index);
    int GetSelectedTab() const { return m_Selected; }
    int GetTabCount() const { return static_cast<int>(m_Tabs.size()); }
    // Null out of range.
    CWidget* GetPanel(int index) const;
    CButtonWidget* GetTabButton(int index) const;
    // The first panel of that id; null or -1 when none.
    CWidget* FindPanel(const core::CNameString88& id) const;
    int FindPanelIndex(const core::CNameString88& id) const;
    // "panel_selected" to the parent.
    virtual void FireEvent();

    core::CVector2 GetPreferredSize() const override;
    // A "pressed" from a tab button selects its tab.
    void OnEvent(const char* name, CWidget* sender) override;
    // Template "tab_template" ("tab_insets", "tab_offset_left", "tab_offset_right",
    // "tab_offset_bottom", "tab_space", "alignment_left", "back_image" and the buttons'
    // keys); instance "tabs" with a "tab" element per page, "selected"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;

private:
    // Every page as large as the largest.
    void LayoutPanels();
    uint32_t ButtonLayer(int index) const { return static_cast<uint32_t>(m_Tabs.size()) + 2u - static_cast<uint32_t>(index); }

    boost::intrusive_ptr<CImageWidget> m_Background;
    std::vector<std::pair<boost::intrusive_ptr<CButtonWidget>, CWidgetPtr>> m_Tabs;
    int m_Selected = -1;
    float m_TabOffsetLeft = 0.0f;
    float m_TabOffsetRight = 0.0f;
    float m_TabOffsetBottom = 0.0f;
    bool m_AlignmentLeft = false;
};

} // namespace kt::gui
