/*
 * Passes pointer and key events from a widget down to its children. A pointer handler packs its
 * arguments into a CPointerEvent, DispatchPointer picks the children and moves the point into
 * their coordinates, and DeliverPointer unpacks the event into the child's handler, which by
 * default dispatches again one level lower. With pass false the event goes by area and stops at
 * the first taker; with pass true it goes by event mask, wherever the point lies. Keys have no
 * point, so BroadcastKey sends them by mask alone.
 */
#include "gui/tree/BaseWidget.h"

#include "gui/tree/Widget.h"

namespace kt::gui {
namespace {

// Read at the child's turn, not before the walk, so a child that an earlier sibling's handler
// disables or closes is skipped although it is still in the copied list.
bool TakesEvents(const CWidget& child)
{
    return !(child.GetFlags() & (WidgetDisabled | WidgetClosed));
}

CPointerEvent MakeEvent(uint32_t mask, int modifiers)
{
    CPointerEvent e;
    e.Mask = mask;
    e.Modifiers = modifiers;
    return e;
}

} // namespace

// Reverses the packing done by the handlers below. The mask must be exactly one pointer bit: a key
// bit or a combination such as 8 | 32 matches no case and counts as not taken.
bool CBaseWidget::DeliverPointer(const CPointerEvent& e, const core::CPoint& point, bool pass)
{
    switch (e.Mask) {
    case EventMouseMove:
        return OnMouseMove(point, e.Modifiers, pass);
    case EventMouseDown:
        return OnMouseDown(point, e.Button, e.Modifiers, pass);
    case EventMouseUp:
        return OnMouseUp(point, e.Button, e.Modifiers, pass);
    case EventDoubleClick:
        return OnDoubleClick(point, e.Modifiers, pass);
    case EventMouseWheel:
        return OnMouseWheel(point, e.Delta, e.Modifiers, pass);
    case EventPointer1:
        return OnPointerEvent1(point, pass);
    case EventPointer2:
        return OnPointerEvent2(point, pass);
    case EventPointer3:
        return OnPointerEvent3(point, e.Value, pass);
    case EventPointer4:
        return OnPointerEvent4(point, e.Value, pass);
    case EventPointer5:
        return OnPointerEvent5(point, e.A, e.B, e.Value, pass);
    case EventPointer6:
        return OnPointerEvent6(point, e.A, e.B, e.Value, pass);
    case EventPointer7:
        return OnPointerEvent7(point, e.A, e.Value, pass);
    default:
        return false;
    }
}

bool CBaseWidget::DispatchPointer(const CPointerEvent& event, const core::CPoint& point, bool pass)
{
    // Handlers may add or remove children while the event travels.
    const std::vector<CWidgetPtr> children = m_Children;
    // The list runs front to back, the reverse of the order Render draws in, so of two overlapping
    // children the one drawn on top is asked first. The event mask plays no part here.
    if (!pass) {
        for (const CWidgetPtr& child : children) {
            const core::CPoint local = child->ParentToLocal(point);
            if (!TakesEvents(*child))
                continue;
            // A child that is hit but returns false lets the event fall through to the next one
            // under the point.
            if (child->HitTest(local) && child->DeliverPointer(event, local, false))
                return true;
        }
        return false;
    }
    bool taken = false;
    for (const CWidgetPtr& child : children) {
        if (!TakesEvents(*child) || !(child->GetSubtreeEventMask() & event.Mask))
            continue;
        const core::CPoint local = child->ParentToLocal(point);
        // A child with the bit gets its handler and passes the event on from there; one without it
        // is bypassed and just its children are served, so its own handler does not run.
        if (child->GetEventMask() & event.Mask)
            taken |= child->DeliverPointer(event, local, true);
        else
            taken |= child->DispatchPointer(event, local, true);
    }
    return taken;
}

// Unlike the pointer pass, this calls the child's handler even when just a descendant has the bit,
// since the handler carries the key further down. Results are dropped, so no child can stop a key.
void CBaseWidget::BroadcastKey(uint32_t mask, int key, int modifiers, int keyData)
{
    const std::vector<CWidgetPtr> children = m_Children;
    for (const CWidgetPtr& child : children) {
        if (!TakesEvents(*child) || !(child->GetSubtreeEventMask() & mask))
            continue;
        if (mask == EventChar)
            child->OnChar(static_cast<char16_t>(key), modifiers, keyData, true);
        else if (mask == EventKeyDown)
            child->OnKeyDown(key, modifiers, keyData, true);
        else if (mask == EventKeyUp)
            child->OnKeyUp(key, modifiers, keyData, true);
    }
}

bool CBaseWidget::OnChar(char16_t character, int modifiers, int keyData, bool pass)
{
    BroadcastKey(EventChar, character, modifiers, keyData);
    return false;
}

bool CBaseWidget::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    BroadcastKey(EventKeyDown, key, modifiers, keyData);
    return false;
}

bool CBaseWidget::OnKeyUp(int key, int modifiers, int keyData, bool pass)
{
    BroadcastKey(EventKeyUp, key, modifiers, keyData);
    return false;
}

bool CBaseWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    return DispatchPointer(MakeEvent(EventMouseMove, modifiers), point, pass);
}

// The result tells whether a descendant took the press; this default takes nothing for itself.
bool CBaseWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventMouseDown, modifiers);
    e.Button = button;
    return DispatchPointer(e, point, pass);
}

bool CBaseWidget::OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventMouseUp, modifiers);
    e.Button = button;
    return DispatchPointer(e, point, pass);
}

bool CBaseWidget::OnDoubleClick(const core::CPoint& point, int modifiers, bool pass)
{
    return DispatchPointer(MakeEvent(EventDoubleClick, modifiers), point, pass);
}

bool CBaseWidget::OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventMouseWheel, modifiers);
    e.Delta = delta;
    return DispatchPointer(e, point, pass);
}

bool CBaseWidget::OnPointerEvent1(const core::CPoint& point, bool pass)
{
    return DispatchPointer(MakeEvent(EventPointer1, 0), point, pass);
}

bool CBaseWidget::OnPointerEvent2(const core::CPoint& point, bool pass)
{
    return DispatchPointer(MakeEvent(EventPointer2, 0), point, pass);
}

bool CBaseWidget::OnPointerEvent3(const core::CPoint& point, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer3, 0);
    e.Value = value;
    return DispatchPointer(e, point, pass);
}

bool CBaseWidget::OnPointerEvent4(const core::CPoint& point, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer4, 0);
    e.Value = value;
    return DispatchPointer(e, point, pass);
}

bool CBaseWidget::OnPointerEvent5(const core::CPoint& point, float a, float b, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer5, 0);
    e.A = a;
    e.B = b;
    e.Value = value;
    return DispatchPointer(e, point, pass);
}

bool CBaseWidget::OnPointerEvent6(const core::CPoint& point, float a, float b, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer6, 0);
    e.A = a;
    e.B = b;
    e.Value = value;
    return DispatchPointer(e, point, pass);
}

bool CBaseWidget::OnPointerEvent7(const core::CPoint& point, float a, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer7, 0);
    e.A = a;
    e.Value = value;
    return DispatchPointer(e, point, pass);
}

} // namespace kt::gui
