/*
 * Links a widget to its parent: positions add up along the chain, and focus requests and events
 * climb it, while a CWidget without a parent drops them. When the parent resizes, FollowEdges
 * works out the new start and extent on each axis from the anchors. The event masks run the other
 * way, gathered from the subtree for the parent's dispatch.
 */
#include "gui/tree/Widget.h"

#include "core/settings/SettingsGroup.h"

namespace kt::gui {

CWidget::CWidget(const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CBaseWidget(id), m_Layer(layer), m_EventMask(eventMask)
{
}

core::CVector2 CWidget::GetGlobalPosition(bool includeWindows) const
{
    if (!m_Parent)
        return m_Position;
    return m_Parent->GetGlobalPosition(includeWindows) + m_Position;
}

void CWidget::SetFocusedWidget(CWidget* widget)
{
    if (m_Parent)
        m_Parent->SetFocusedWidget(widget);
}

void CWidget::OnEvent(const char* name, CWidget* sender)
{
    if (m_Parent)
        m_Parent->OnEvent(name, sender);
}

void CWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    CBaseWidget::Load(instance, templates);
    int layer = static_cast<int>(m_Layer);
    instance.Read("layer", layer);
    // The layer goes through an int, so -1 in the settings becomes 0xFFFFFFFF, which is
    // LayerFront.
    SetLayer(static_cast<uint32_t>(layer));
}

void CWidget::SetParent(CBaseWidget* parent)
{
    m_Parent = parent;
}

void CWidget::ClearParent()
{
    m_Parent = nullptr;
}

void CWidget::SetFocused(bool focused)
{
    m_Focused = focused;
}

namespace {

// One axis of the anchor rule: the widget's start and extent after the parent's extent
// went from oldExtent to newExtent.
void FollowEdges(bool nearEdge, bool farEdge, float oldExtent, float newExtent, float& start, float& extent)
{
    // With old extent 100, new 150, start 10 and extent 30, the far gap is 60: both edges give
    // extent 80, the far edge alone moves start to 60, and neither scales by 1.5 to start 15 and
    // extent 45. The near edge alone changes nothing.
    if (nearEdge && farEdge) {
        extent = newExtent - (oldExtent - (start + extent)) - start;
    } else if (farEdge) {
        start = newExtent - (oldExtent - (start + extent)) - extent;
    } else if (!nearEdge && oldExtent != 0.0f) {
        // A parent that had no extent gives no ratio to scale by; the axis stays.
        const float ratio = newExtent / oldExtent;
        start *= ratio;
        extent *= ratio;
    }
}

} // namespace

void CWidget::OnParentResized(float oldParentWidth, float oldParentHeight)
{
    if (!m_Parent)
        return;
    // The parent must have its new size by now, since this is read as the new extent.
    const core::CVector2 parentSize = m_Parent->GetSize();
    core::CVector2 position = m_Position;
    core::CVector2 size = GetSize();
    FollowEdges(m_Anchors & AnchorLeft, m_Anchors & AnchorRight, oldParentWidth, parentSize.X, position.X, size.X);
    FollowEdges(m_Anchors & AnchorTop, m_Anchors & AnchorBottom, oldParentHeight, parentSize.Y, position.Y, size.Y);
    if (position.X != m_Position.X || position.Y != m_Position.Y)
        SetPosition(position.X, position.Y);
    const core::CVector2& current = GetSize();
    if (size.X != current.X || size.Y != current.Y)
        SetSize(size.X, size.Y);
}

void CWidget::SetLayer(uint32_t layer)
{
    m_Layer = layer;
    if (m_Parent)
        m_Parent->RequestChildSort();
}

uint32_t CWidget::GetSubtreeEventMask() const
{
    // Nothing is cached, so a change among the children counts at the next call.
    uint32_t mask = m_EventMask;
    for (const CWidgetPtr& child : GetChildren())
        mask |= child->GetSubtreeEventMask();
    return mask;
}

} // namespace kt::gui
