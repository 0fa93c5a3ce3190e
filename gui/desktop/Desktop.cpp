#include "gui/desktop/Desktop.h"

#include "gui/desktop/CursorManager.h"
#include "gui/desktop/DesktopShell.h"
#include "gui/input/InputPlayer.h"
#include "gui/tree/WidgetFlags.h"
#include "platform/window/BoxInputPause.h"

#include <algorithm>

namespace kt::gui {
namespace {

bool TakesInput(const CBaseWindow& window)
{
    return !(window.GetFlags() & (WidgetDisabled | WidgetClosed));
}

} // namespace

CDesktop::CDesktop() : m_Shell(&GetPlatformDesktopShell())
{
    // A box raised while a button is held takes the pointer, and the button's release
    // goes to the box: nothing is held here any more.
    platform::WatchBoxInputPause(this, [this] { ReleaseMouseCapture(); });
}

CDesktop::~CDesktop()
{
    platform::UnwatchBoxInputPause(this);
    m_Root.reset();
    m_PendingRoot.reset();
}

void CDesktop::SetShell(IDesktopShell* shell)
{
    m_Shell = shell ? shell : &GetPlatformDesktopShell();
}

void CDesktop::SetViewport(const core::CRectF& viewport, const core::CVector2& scale)
{
    m_Mapping.GameArea = viewport;
    m_Mapping.Scale = scale;
    // A window manager may carry a switch out late: the new scale comes with no move, and
    // the pointer's logical place (the overlay's, the held item's) must follow it, as a
    // click there does. Recorded input puts the pointer itself while it plays.
    if (m_HasPointer && !CInputPlayer::Instance().IsPlaying())
        CCursorManager::Instance().RemapMousePosition(m_Mapping.ToLogical(m_Mapping.Clamp(m_PointerClient)));
}

void CDesktop::Update()
{
    if (m_PendingRoot) {
        if (const CBaseWindowPtr old = m_Root)
            old->OnHide();
        m_Root = m_PendingRoot;
        m_PendingRoot.reset();
        if (const CBaseWindowPtr root = m_Root)
            root->OnShow();
    }
    const CBaseWindowPtr root = m_Root;
    if (!root)
        return;
    if (root->GetFlags() & WidgetClosed) {
        m_Root.reset();
        return;
    }
    if (!(root->GetFlags() & WidgetDisabled))
        root->UpdateTree();
}

void CDesktop::Render(graphics::CRenderer& renderer)
{
    if (const CBaseWindowPtr root = InputRoot())
        root->RenderWidget(renderer);
}

void CDesktop::Shutdown()
{
    m_Root.reset();
    m_PendingRoot.reset();
}

CBaseWindowPtr CDesktop::InputRoot() const
{
    return m_Root && TakesInput(*m_Root) ? m_Root : CBaseWindowPtr();
}

core::CPoint CDesktop::ScreenToGame(const core::CPoint& clientPoint) const
{
    if (!m_Root)
        return clientPoint;
    return m_Root->ParentToLocal(m_Mapping.ToLogical(clientPoint));
}

core::CPoint CDesktop::GameToScreen(const core::CPoint& rootPoint) const
{
    if (!m_Root)
        return rootPoint;
    return m_Mapping.ToClient(m_Root->LocalToParent(rootPoint));
}

void CDesktop::OnChar(char16_t character, int modifiers, int keyData)
{
    if (const CBaseWindowPtr root = InputRoot())
        root->OnChar(character, modifiers, keyData, false);
}

void CDesktop::OnKeyDown(int key, int modifiers, int keyData)
{
    if (const CBaseWindowPtr root = InputRoot())
        root->OnKeyDown(key, modifiers, keyData, false);
}

void CDesktop::OnKeyUp(int key, int modifiers, int keyData)
{
    if (const CBaseWindowPtr root = InputRoot())
        root->OnKeyUp(key, modifiers, keyData, false);
}

bool CDesktop::IsPointerInputBlocked() const
{
    return CCursorManager::Instance().IsInputBlocked();
}

template <typename TCall>
void CDesktop::DeliverPointer(TCall call)
{
    if (IsPointerInputBlocked())
        return;
    if (const CBaseWindowPtr root = InputRoot())
        call(*root, false);
    // The first pass may have closed or disabled the root.
    if (const CBaseWindowPtr root = InputRoot())
        call(*root, true);
}

void CDesktop::OnMouseMove(const core::CPoint& point, int modifiers, uint32_t time)
{
    DeliverPointer([&](CBaseWindow& root, bool pass) { root.OnMouseMove(point, modifiers, pass); });
}

void CDesktop::OnMouseDown(const core::CPoint& point, int button, int modifiers, uint32_t time)
{
    DeliverPointer([&](CBaseWindow& root, bool pass) { root.OnMouseDown(point, button, modifiers, pass); });
}

void CDesktop::OnMouseUp(const core::CPoint& point, int button, int modifiers, uint32_t time)
{
    DeliverPointer([&](CBaseWindow& root, bool pass) { root.OnMouseUp(point, button, modifiers, pass); });
}

void CDesktop::OnDoubleClick(const core::CPoint& point, int modifiers)
{
    DeliverPointer([&](CBaseWindow& root, bool pass) { root.OnDoubleClick(point, modifiers, pass); });
}

void CDesktop::OnMouseWheel(const core::CPoint& point, int delta, int modifiers)
{
    DeliverPointer([&](CBaseWindow& root, bool pass) { root.OnMouseWheel(point, delta, modifiers, pass); });
}

void CDesktop::CaptureMouse(bool pressed)
{
    if (pressed) {
        if (++m_CaptureCount == 1)
            m_Shell->SetCapture();
        return;
    }
    // A release whose press never came here (it went to another window, or came before
    // activation) must not leave the count below 0: the next press would release.
    m_CaptureCount = std::max(m_CaptureCount - 1, 0);
    if (m_CaptureCount == 0)
        ReleaseMouseCapture();
}

void CDesktop::ReleaseMouseCapture()
{
    m_CaptureCount = 0;
    m_Shell->ReleaseCapture();
}

} // namespace kt::gui
