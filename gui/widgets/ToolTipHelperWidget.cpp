/*
 * Times how long the pointer stays over the covered area and has the surrounding window show or
 * hide the bubble. Mouse moves only record the position and the moment of entry; the per-frame
 * update compares that moment with the clock and shows the text. Leaving the area, or a modal
 * window taking over, clears both the shown flag and the entry time, so the next entry counts from
 * the start.
 */
#include "gui/widgets/ToolTipHelperWidget.h"

#include "core/time/TimeSystem.h"
#include "gui/desktop/BaseWindow.h"
#include "gui/desktop/Window.h"

#include <cmath>

namespace kt::gui {
namespace {

uint32_t GameTime()
{
    return static_cast<uint32_t>(core::CTimeSystem::Instance().GetTime());
}

// The innermost modal window of the tree the window belongs to: the only one whose
// widgets show tool tips.
CBaseWindow* TopWindowOf(CBaseWindow* window)
{
    // Climbs to the root owner before descending, so a modal window opened by any window along the
    // descent is found, whichever window the search started from.
    while (window->GetOwner())
        window = window->GetOwner();
    while (CBaseWindow* modal = window->GetModalWindow().get())
        window = modal;
    return window;
}

} // namespace

CToolTipHelperWidget::CToolTipHelperWidget() : CWidget("ToolTipHelperWidget", 0, EventMouseMove)
{
    AddFlags(WidgetHidden);
}

void CToolTipHelperWidget::SetParent(CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    SetAnchors(AnchorAll);
}

bool CToolTipHelperWidget::Inside(const core::CPoint& point) const
{
    const core::CVector2& size = GetSize();
    return point.X >= 0 && point.Y >= 0 && static_cast<float>(point.X) < size.X &&
           static_cast<float>(point.Y) < size.Y;
}

CBaseWindow* CToolTipHelperWidget::OwnWindow() const
{
    CBaseWidget* ancestor = m_Parent;
    while (ancestor && !dynamic_cast<CBaseWindow*>(ancestor))
        ancestor = ancestor->GetParent();
    // The loop ends on null or on an ancestor that passed the dynamic_cast, so the static_cast
    // holds in both cases and null comes back without a window.
    return static_cast<CBaseWindow*>(ancestor);
}

bool CToolTipHelperWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    const bool inside = Inside(point);
    if (!pass) {
        if (inside) {
            // Only the first move inside starts the count; later ones just update the position, so
            // moving about within the area does not delay the bubble.
            if (m_EnterTime == 0)
                m_EnterTime = GameTime();
            m_Pointer = point;
        }
        return false;
    }
    if (inside)
        return false;
    if (m_Shown) {
        if (CBaseWindow* window = OwnWindow()) {
            if (auto* top = dynamic_cast<CWindow*>(TopWindowOf(window)))
                top->HideToolTip();
        }
        m_Shown = false;
    }
    m_EnterTime = 0;
    return false;
}

void CToolTipHelperWidget::OnUpdate()
{
    if (m_Shown) {
        // A dialog opened over the window takes the pointer's moves, so the leaving move
        // never comes: the bubble goes when the window stops being the topmost.
        CBaseWindow* window = OwnWindow();
        if (window && TopWindowOf(window) != window) {
            if (auto* shown = dynamic_cast<CWindow*>(window))
                shown->HideToolTip();
            m_Shown = false;
            m_EnterTime = 0;
        }
        return;
    }
    if (m_EnterTime == 0)
        return;
    // The unsigned difference stays right when the clock value wraps. Entered at 1000, the bubble
    // is still held back at 1500 and comes at 1501.
    if (GameTime() - m_EnterTime <= kDelay)
        return;
    if (CBaseWindow* window = OwnWindow()) {
        auto* shown = dynamic_cast<CWindow*>(window);
        if (shown && TopWindowOf(window) == window) {
            const core::CVector2 at = GetGlobalPosition(false);
            const core::CPoint point(static_cast<int>(std::trunc(at.X)) + m_Pointer.X,
                                     static_cast<int>(std::trunc(at.Y)) + m_Pointer.Y + kOffsetY);
            shown->ShowToolTip(point, m_Text.GetText());
        }
    }
    m_EnterTime = 0;
    m_Shown = true;
}

} // namespace kt::gui
