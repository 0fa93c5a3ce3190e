// A window's input routing: everything to the open modal child, otherwise keys to the
// focused widget first and pointer events through the base dispatch.
#include "gui/desktop/BaseWindow.h"

#include "gui/tree/Widget.h"

namespace kt::gui {
namespace {

// Either flag alone is enough to refuse input. The hidden flag is not looked at, so a hidden
// widget still counts as taking input.
bool TakesInput(const CBaseWidget& widget)
{
    return !(widget.GetFlags() & (WidgetDisabled | WidgetClosed));
}

// The mask is compared whole, so it must be exactly one of the three key events; a combination of
// bits reaches nobody and gives false. For EventChar the key parameter carries the character,
// which OnChar widened from char16_t, so narrowing it back loses nothing.
bool CallKey(CBaseWidget& target, uint32_t mask, int key, int modifiers, int keyData, bool pass)
{
    switch (mask) {
    case EventChar:
        return target.OnChar(static_cast<char16_t>(key), modifiers, keyData, pass);
    case EventKeyDown:
        return target.OnKeyDown(key, modifiers, keyData, pass);
    case EventKeyUp:
        return target.OnKeyUp(key, modifiers, keyData, pass);
    default:
        return false;
    }
}

// Callers then fill in just the fields their event carries.
CPointerEvent MakeEvent(uint32_t mask)
{
    CPointerEvent e;
    e.Mask = mask;
    return e;
}

} // namespace

bool CBaseWindow::FocusTakesKeys() const
{
    // The focused widget is held by reference, so it can outlive its place in the tree. Climbing
    // from its parent shows whether it still hangs under this window; if not, it stays recorded as
    // focused but hears no keys.
    if (!m_FocusedWidget || !TakesInput(*m_FocusedWidget))
        return false;
    for (const CBaseWidget* node = m_FocusedWidget->GetParent(); node; node = node->GetParent()) {
        if (node == this)
            return true;
    }
    return false;
}

bool CBaseWindow::RouteKey(uint32_t mask, int key, int modifiers, int keyData, bool pass)
{
    // The local reference keeps the modal child alive during the call, since its key handler may
    // lead to CloseModal, which empties m_ModalWindow.
    if (const CBaseWindowPtr modal = m_ModalWindow) {
        if (TakesInput(*modal))
            CallKey(*modal, mask, key, modifiers, keyData, pass);
        // The answer is true even when the modal child refused the key or was disabled or closed,
        // so a caller never takes the key as free for something behind the dialog.
        return true;
    }
    bool taken = false;
    if (FocusTakesKeys()) {
        // The handler may move the focus, which drops the member's reference; this copy keeps the
        // widget alive until the call returns.
        const CWidgetPtr focused = m_FocusedWidget;
        taken = CallKey(*focused, mask, key, modifiers, keyData, pass);
    }
    // Subscribers hear the key even when the focused widget took it, and they do not affect the
    // result. A modal child opened by the focused widget's handler does not stop this broadcast
    // either, as the slot was tested before.
    BroadcastKey(mask, key, modifiers, keyData);
    return taken;
}

bool CBaseWindow::OnChar(char16_t character, int modifiers, int keyData, bool pass)
{
    return RouteKey(EventChar, character, modifiers, keyData, pass);
}

bool CBaseWindow::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    return RouteKey(EventKeyDown, key, modifiers, keyData, pass);
}

bool CBaseWindow::OnKeyUp(int key, int modifiers, int keyData, bool pass)
{
    return RouteKey(EventKeyUp, key, modifiers, keyData, pass);
}

// The modal slot is read afresh on each call. The desktop sends a pointer event twice, with pass
// false and then true, so a modal child opened during the first pass receives the second one.
bool CBaseWindow::RoutePointer(const CPointerEvent& event, const core::CPoint& point, bool pass)
{
    if (const CBaseWindowPtr modal = m_ModalWindow) {
        if (TakesInput(*modal))
            modal->DeliverPointer(event, modal->ParentToLocal(point), pass);
        // As with keys, the event counts as taken whether or not the modal child accepted it.
        return true;
    }
    return DispatchPointer(event, point, pass);
}

// TellPointerLeft calls the CBaseWidget version by its qualified name and so skips this routing;
// an open modal child does not divert that message.
bool CBaseWindow::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventMouseMove);
    e.Modifiers = modifiers;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventMouseDown);
    e.Button = button;
    e.Modifiers = modifiers;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventMouseUp);
    e.Button = button;
    e.Modifiers = modifiers;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnDoubleClick(const core::CPoint& point, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventDoubleClick);
    e.Modifiers = modifiers;
    return RoutePointer(e, point, pass);
}

// The wheel's movement travels in Delta, apart from the Value field that the numbered pointer
// events use.
bool CBaseWindow::OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass)
{
    CPointerEvent e = MakeEvent(EventMouseWheel);
    e.Delta = delta;
    e.Modifiers = modifiers;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnPointerEvent1(const core::CPoint& point, bool pass)
{
    return RoutePointer(MakeEvent(EventPointer1), point, pass);
}

bool CBaseWindow::OnPointerEvent2(const core::CPoint& point, bool pass)
{
    return RoutePointer(MakeEvent(EventPointer2), point, pass);
}

bool CBaseWindow::OnPointerEvent3(const core::CPoint& point, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer3);
    e.Value = value;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnPointerEvent4(const core::CPoint& point, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer4);
    e.Value = value;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnPointerEvent5(const core::CPoint& point, float a, float b, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer5);
    e.A = a;
    e.B = b;
    e.Value = value;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnPointerEvent6(const core::CPoint& point, float a, float b, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer6);
    e.A = a;
    e.B = b;
    e.Value = value;
    return RoutePointer(e, point, pass);
}

bool CBaseWindow::OnPointerEvent7(const core::CPoint& point, float a, int value, bool pass)
{
    CPointerEvent e = MakeEvent(EventPointer7);
    e.A = a;
    e.Value = value;
    return RoutePointer(e, point, pass);
}

} // namespace kt::gui
