#include "gui/desktop/BaseWindow.h"

#include "gui/tree/Widget.h"

namespace kt::gui {
namespace {

// Hover looks follow the pointer's moves: a window that stops getting them is told the
// pointer left, at a point no widget holds, or what was under the pointer stays lit.
void TellPointerLeft(CBaseWidget& window)
{
    window.CBaseWidget::OnMouseMove(core::CPoint(-1000000, -1000000), 0, true);
}

bool TakesInput(const CBaseWidget& widget)
{
    return !(widget.GetFlags() & (WidgetDisabled | WidgetClosed));
}

} // namespace

CBaseWindow::CBaseWindow(const core::CNameString88& id) : CBaseWidget(id) {}

CBaseWindow::~CBaseWindow()
{
    m_FocusedWidget.reset();
    if (m_ModalWindow && m_ModalWindow->m_Parent == this)
        m_ModalWindow->m_Parent = nullptr;
    m_ModalWindow.reset();
}

core::CVector2 CBaseWindow::GetGlobalPosition(bool includeWindows) const
{
    if (!includeWindows)
        return core::CVector2();
    const core::CVector2 ownerPosition = m_Parent ? m_Parent->GetGlobalPosition(true) : core::CVector2();
    return ownerPosition + m_Position;
}

void CBaseWindow::SetFocusedWidget(CWidget* widget)
{
    if (widget == m_FocusedWidget.get())
        return;
    // The old one is held until it has been told.
    const CWidgetPtr old = m_FocusedWidget;
    if (old && TakesInput(*old))
        old->SetFocused(false);
    if (widget && TakesInput(*widget))
        widget->SetFocused(true);
    m_FocusedWidget = widget;
}

void CBaseWindow::Render(graphics::CRenderer& renderer)
{
    if (!(m_Flags & WidgetHidden))
        CBaseWidget::Render(renderer);
    if (const CBaseWindowPtr modal = m_ModalWindow)
        modal->RenderWidget(renderer);
}

void CBaseWindow::OnUpdate()
{
    CBaseWidget::OnUpdate();
    if (m_ModalWindow && (m_ModalWindow->GetFlags() & WidgetClosed))
        CloseModal();
    if (const CBaseWindowPtr modal = m_ModalWindow)
        modal->UpdateTree();
}

void CBaseWindow::ShowModal(const CBaseWindowPtr& window)
{
    if (!window)
        return;
    // A window opened over itself or over one of its owners would route input in a circle.
    for (const CBaseWindow* owner = this; owner; owner = owner->GetOwner()) {
        if (owner == window.get())
            return;
    }
    // From now on the pointer's moves go to the new window only.
    if (!m_ModalWindow)
        TellPointerLeft(*this);
    if (const CBaseWindowPtr old = m_ModalWindow) {
        old->OnHide();
        if (old->m_Parent == this && old != window)
            old->m_Parent = nullptr;
    }
    m_ModalWindow = window;
    window->m_Parent = this;
    window->OnShow();
}

void CBaseWindow::CloseModal()
{
    const CBaseWindowPtr modal = m_ModalWindow;
    if (!modal || !modal->OnHide())
        return;
    // A dialog shown again must not open with the button that closed it lit.
    TellPointerLeft(*modal);
    // OnHide may have opened another modal window in its place.
    if (m_ModalWindow == modal)
        m_ModalWindow.reset();
    // A closed window held elsewhere must not reach back to this one.
    if (modal->m_Parent == this && m_ModalWindow != modal)
        modal->m_Parent = nullptr;
}

void CBaseWindow::OnShow() {}

bool CBaseWindow::OnHide()
{
    return true;
}

} // namespace kt::gui
