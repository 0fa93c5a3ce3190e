/*
 * Builds a paged widget from its settings and switches between the pages. Load makes a button and
 * a panel for each "tab" element, places the buttons one after another, gives the panels a common
 * size through LayoutPanels, fits the background behind them and picks the starting page with
 * SelectTab. A press on a button arrives in OnEvent, which looks the sender up in m_Tabs and calls
 * SelectTab; that swaps flags and layers and tells the parent. A tab's index is its place in
 * m_Tabs, and m_Selected holds such an index, or -1 before the first selection.
 */
#include "gui/widgets/TabWidget.h"

#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "graphics/Sprite.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>
#include <cstring>

namespace kt::gui {

CTabWidget::CTabWidget(const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
}

CTabWidget::~CTabWidget() = default;

void CTabWidget::SelectTab(int index)
{
    // A negative index (a "selected" of -1 in a description) is out of range too.
    if (index < 0 || index >= GetTabCount() || index == m_Selected)
        return;
    const auto& [button, panel] = m_Tabs[static_cast<size_t>(index)];
    panel->ClearFlags(WidgetHidden | WidgetDisabled);
    button->SetDisabled(true);
    button->SetLayer(LayerFront);
    // At the first selection m_Selected is still -1, so there is no old tab to put back.
    if (m_Selected >= 0 && m_Selected < GetTabCount()) {
        const auto& [oldButton, oldPanel] = m_Tabs[static_cast<size_t>(m_Selected)];
        oldPanel->AddFlags(WidgetHidden | WidgetDisabled);
        oldButton->SetDisabled(false);
        // The old button returns to its own place in the stack. With three tabs these layers are
        // 5, 4 and 3, the same numbers that Load hands out.
        oldButton->SetLayer(ButtonLayer(m_Selected));
    }
    // Stored before the event goes out, so a parent that calls GetSelectedTab while handling it
    // gets the new index.
    m_Selected = index;
    FireEvent();
}

CWidget* CTabWidget::GetPanel(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_Tabs[static_cast<size_t>(index)].second.get() : nullptr;
}

CButtonWidget* CTabWidget::GetTabButton(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_Tabs[static_cast<size_t>(index)].first.get() : nullptr;
}

CWidget* CTabWidget::FindPanel(const core::CNameString88& id) const
{
    // A miss gives -1, which GetPanel answers with null.
    return GetPanel(FindPanelIndex(id));
}

int CTabWidget::FindPanelIndex(const core::CNameString88& id) const
{
    for (size_t i = 0; i < m_Tabs.size(); ++i) {
        if (std::strcmp(m_Tabs[i].second->GetId().GetText(), id.GetText()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void CTabWidget::FireEvent()
{
    if (m_Parent)
        m_Parent->OnEvent("panel_selected", this);
}

// Takes the last tab as the measure for the others. This relies on LayoutPanels having made the
// panels equally large and, with the buttons on the left, on Load having made the buttons equally
// wide.
core::CVector2 CTabWidget::GetPreferredSize() const
{
    if (m_Tabs.empty())
        return {};
    const core::CVector2& button = m_Tabs.back().first->GetSize();
    const core::CVector2& panel = m_Tabs.back().second->GetSize();
    return m_AlignmentLeft ? core::CVector2(panel.X + button.X, panel.Y) : core::CVector2(panel.X, panel.Y + button.Y);
}

void CTabWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (!IsEvent(name, "pressed"))
        return;
    for (size_t i = 0; i < m_Tabs.size(); ++i) {
        // Matched by pointer, so a "pressed" from a button inside a panel selects nothing here.
        if (m_Tabs[i].first.get() == sender) {
            SelectTab(static_cast<int>(i));
            return;
        }
    }
}

// Needs the buttons placed and the background created but not yet stretched, since the starting
// size comes from both. With a background of 200 x 100, a bottom offset of 4, a right offset of 10
// and a last button ending at 230, the start is 240 x 96; a panel of 300 x 80 then raises it to
// 300 x 96.
void CTabWidget::LayoutPanels()
{
    if (m_Tabs.empty())
        return;
    const core::CVector2 back = m_Background ? m_Background->GetSize() : core::CVector2();
    const CButtonWidget& last = *m_Tabs.back().first;
    core::CVector2 size;
    if (m_AlignmentLeft) {
        size = core::CVector2(back.X - m_TabOffsetBottom,
                              std::max(back.Y, last.GetPosition().Y + last.GetSize().Y + m_TabOffsetRight));
    } else {
        size = core::CVector2(std::max(back.X, last.GetPosition().X + last.GetSize().X + m_TabOffsetRight),
                              back.Y - m_TabOffsetBottom);
    }
    // Two passes: the common size is known only after the last panel has been measured.
    for (const auto& tab : m_Tabs) {
        tab.second->UpdateLayout();
        const core::CVector2& panel = tab.second->GetSize();
        size.X = std::max(size.X, panel.X);
        size.Y = std::max(size.Y, panel.Y);
    }
    for (const auto& tab : m_Tabs) {
        tab.second->SetSize(size.X, size.Y);
        tab.second->UpdateLayoutPositions();
    }
}

void CTabWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "tab_template");
    const core::CSettingsGroupPtr tabInsets = look->GetNamedChild("tab_insets");
    CInsets insets;
    insets.Left = tabInsets->GetFloat("left");
    insets.Top = tabInsets->GetFloat("top");
    insets.Right = tabInsets->GetFloat("right");
    insets.Bottom = tabInsets->GetFloat("bottom");
    look->Read("tab_offset_left", m_TabOffsetLeft);
    look->Read("tab_offset_right", m_TabOffsetRight);
    look->Read("tab_offset_bottom", m_TabOffsetBottom);
    const float tabSpace = look->GetFloat("tab_space");
    look->Read("alignment_left", m_AlignmentLeft);

    const core::CSettingsGroupPtr tabs = instance.GetChild("tabs");
    // The first button gets the highest layer and the last one gets 3, so an earlier button lies
    // above its right or lower neighbour, and the whole row stays above the panels (2) and the
    // background (1). ButtonLayer must keep giving the same numbers.
    uint32_t layer = static_cast<uint32_t>(tabs->CountChildren("tab")) + 2u;
    for (const core::CSettingsGroupPtr& tab : tabs->GetChildren()) {
        if (std::strcmp(tab->GetName().GetText(), "tab") != 0)
            continue;
        const boost::intrusive_ptr<CButtonWidget> button(new CButtonWidget());
        button->Load(*look, templates);
        button->SetAnchors(AnchorLeft | AnchorTop);
        // The caption goes in before the preferred size is asked for, so that the size can take it
        // into account.
        button->SetText(core::AnsiToWide(tab->GetValue("caption").GetText()));
        const core::CVector2 preferred = button->GetPreferredSize();
        button->SetSize(preferred.X, preferred.Y);
        if (m_Tabs.empty()) {
            button->SetPosition(m_AlignmentLeft ? 0.0f : m_TabOffsetLeft, m_AlignmentLeft ? m_TabOffsetLeft : 0.0f);
        } else {
            // A positive "tab_space" makes neighbours overlap: after a button at 10 with width 80,
            // a space of 6 puts the next one at 84.
            const CButtonWidget& previous = *m_Tabs.back().first;
            const core::CVector2& at = previous.GetPosition();
            const core::CVector2& size = previous.GetSize();
            if (m_AlignmentLeft)
                button->SetPosition(0.0f, at.Y + size.Y - tabSpace);
            else
                button->SetPosition(at.X + size.X - tabSpace, 0.0f);
        }

        const CWidgetPtr panel(new CWidget(core::CNameString88(), 0, 0));
        panel->Load(*tab, templates);
        panel->SetInsets(insets.Left, insets.Right, insets.Top, insets.Bottom);
        const core::CVector2& buttonSize = button->GetSize();
        panel->SetPosition(m_AlignmentLeft ? buttonSize.X : 0.0f, m_AlignmentLeft ? 0.0f : buttonSize.Y);
        panel->SetLayer(2);
        button->SetLayer(layer--);
        m_Tabs.emplace_back(button, panel);
    }
    // In a column the buttons get the width of the widest, and the panels move to its right edge.
    // With widths 60 and 90, both buttons become 90 wide and both panels start at 90.
    if (m_AlignmentLeft) {
        float widest = 0.0f;
        for (const auto& tab : m_Tabs)
            widest = std::max(widest, tab.first->GetSize().X);
        for (const auto& tab : m_Tabs) {
            tab.first->SetSize(widest, tab.first->GetSize().Y);
            tab.second->SetPosition(widest, 0.0f);
        }
    }
    // Without tabs there is nothing to lay out, but the widget still takes its own keys
    // (id, place, colour), so code that looks it up by id finds it.
    if (m_Tabs.empty()) {
        CWidget::Load(instance, templates);
        return;
    }

    m_Background = new CImageWidget(look->GetValue("back_image").GetText());
    for (const auto& tab : m_Tabs)
        tab.second->SetAnchors(AnchorAll);
    for (const auto& tab : m_Tabs)
        AddChild(tab.first);
    LayoutPanels();
    // The buttons are the only parts added so far; the panels and the background join after the
    // widget has taken its size.
    const core::CVector2 preferred = GetPreferredSize();
    SetSize(preferred.X, preferred.Y);

    const core::CVector2& panelAt = m_Tabs.back().second->GetPosition();
    const core::CVector2& size = GetSize();
    m_Background->SetLayer(1);
    m_Background->GetSprite().SetFlags(graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    m_Background->SetAnchors(AnchorAll);
    if (m_AlignmentLeft) {
        m_Background->SetPosition(panelAt.X - m_TabOffsetBottom, 0.0f);
        m_Background->SetSize(size.X - panelAt.X + m_TabOffsetBottom, size.Y);
    } else {
        // The background reaches under the buttons by the bottom offset and still ends at the
        // widget's edge: with panels at 30, an offset of 4 and a height of 130 it starts at 26 and
        // is 104 high.
        m_Background->SetPosition(0.0f, panelAt.Y - m_TabOffsetBottom);
        m_Background->SetSize(size.X, size.Y - panelAt.Y + m_TabOffsetBottom);
    }
    AddChild(m_Background);
    for (const auto& tab : m_Tabs) {
        tab.second->AddFlags(WidgetHidden | WidgetDisabled);
        AddChild(tab.second);
    }
    // The panels are hidden by now, so an index out of range leaves the widget with no page
    // showing.
    SelectTab(instance.GetInt("selected"));
    CWidget::Load(instance, templates);
}

} // namespace kt::gui
