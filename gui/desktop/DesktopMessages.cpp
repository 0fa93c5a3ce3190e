// The desktop's translation of main-window messages into widget calls.
#include "gui/desktop/Desktop.h"

#include "gui/desktop/CursorManager.h"
#include "gui/desktop/DesktopShell.h"
#include "gui/input/InputPlayer.h"
#include "gui/input/KeyMap.h"
#include "platform/shell/WindowMessages.h"

namespace kt::gui {
namespace {

using namespace platform;

// Button and move messages carry client coordinates here, but WM_MOUSEWHEEL carries screen
// coordinates, so its case converts the point before using it.
core::CPoint PointOf(intptr_t lParam)
{
    return core::CPoint(GetXLParam(lParam), GetYLParam(lParam));
}

} // namespace

// Builds the mask from the keys held now, for key and character messages, which carry no such
// state themselves. The left Windows key adds ModifierSuper, a bit that GetMouseModifiers never
// sets.
int CDesktop::GetModifierKeys() const
{
    int modifiers = 0;
    if (m_Shell->IsKeyHeld(VK_SHIFT))
        modifiers |= ModifierShift;
    if (m_Shell->IsKeyHeld(VK_CONTROL))
        modifiers |= ModifierControl;
    if (m_Shell->IsKeyHeld(VK_MENU))
        modifiers |= ModifierAlt;
    if (m_Shell->IsKeyHeld(VK_LWIN))
        modifiers |= ModifierSuper;
    return modifiers;
}

// Shift and Control come from the message, so they match the moment of the mouse event. The MK_
// flags have no bit for Alt, which is why the shell is asked for that one.
int CDesktop::GetMouseModifiers(uintptr_t wParam) const
{
    const uint16_t keys = GetKeyStateWParam(wParam);
    int modifiers = 0;
    if (keys & MK_SHIFT)
        modifiers |= ModifierShift;
    if (keys & MK_CONTROL)
        modifiers |= ModifierControl;
    if (m_Shell->IsKeyHeld(VK_MENU))
        modifiers |= ModifierAlt;
    return modifiers;
}

// Collects small turns until they make a notch of 120. Three turns of 50 give totals of 50, 100
// and 150: no notch, no notch, then one notch with 30 kept.
int CDesktop::TakeWheelNotches(int delta)
{
    // A turn the other way starts afresh rather than paying off the old rest.
    if ((delta > 0 && m_WheelRemainder < 0) || (delta < 0 && m_WheelRemainder > 0))
        m_WheelRemainder = 0;
    const int total = m_WheelRemainder + delta;
    // Division truncates toward zero, so the rest has the sign of the turn: -150 gives -1 notch
    // and leaves -30. The direction check above relies on that sign.
    const int notches = total / WHEEL_DELTA;
    m_WheelRemainder = total - notches * WHEEL_DELTA;
    return notches;
}

// Handles a move at the point clamped to the game area. In full screen a point off that area is
// not delivered at all: the pointer is warped back and no state changes. In a window the move is
// still delivered, at the nearest place on the area.
void CDesktop::OnPointerMove(const core::CPoint& clientPoint, uintptr_t wParam)
{
    const bool outside = m_Shell->IsFullscreen() && !m_Mapping.Contains(clientPoint);
    const core::CPoint p = m_Mapping.Clamp(clientPoint);
    if (outside) {
        // The system pointer goes back onto the game area; the move that brings is handled.
        m_Shell->SetCursorPos(p);
        return;
    }
    // The raw client point is kept, not the clamped one that the cursor and the widgets get.
    m_PointerClient = clientPoint;
    m_HasPointer = true;
    CCursorManager& cursor = CCursorManager::Instance();
    cursor.SetMousePosition(m_Mapping.ToLogical(p));
    OnMouseMove(ScreenToGame(p), GetMouseModifiers(wParam), m_Shell->GetMessageTime());
    // Applied last, after the widgets have handled the move.
    cursor.Apply();
}

// Sorts messages into pointer events, which are dropped while pointer input is blocked, and keys
// and characters, which are not. The point test below runs for every message, though lParam holds
// a client point for just some of them; its result is used for presses and double clicks alone.
void CDesktop::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Recorded input plays alone.
    if (CInputPlayer::Instance().IsPlaying())
        return;
    const bool blocked = IsPointerInputBlocked();
    // A press in a bar beside the letter-boxed picture is nobody's: the system pointer shows
    // there, and the point the game would take lies on the picture's edge, away from it.
    const bool pressOffPicture = m_Mapping.GameArea.Width > 0 && m_Mapping.GameArea.Height > 0 &&
                                 !m_Mapping.Contains(PointOf(lParam));
    // Buttons are 0 left, 1 right, 2 middle; a middle press or release carries time 0. While the
    // game area is empty, no press counts as off the picture.
    const auto press = [&](int button) {
        if (pressOffPicture)
            return;
        // Counted before delivery, so a handler that asks for the capture count finds its own
        // button in it.
        CaptureMouse(true);
        OnMouseDown(ScreenToGame(PointOf(lParam)), button, GetMouseModifiers(wParam),
                    button == 2 ? 0 : m_Shell->GetMessageTime());
    };
    // Not filtered by the picture: a button pressed on it and let go over a bar must still end its
    // press.
    const auto release = [&](int button) {
        CaptureMouse(false);
        OnMouseUp(ScreenToGame(PointOf(lParam)), button, GetMouseModifiers(wParam),
                  button == 2 ? 0 : m_Shell->GetMessageTime());
    };
    switch (message) {
    case WM_MOUSEMOVE:
        if (!blocked)
            OnPointerMove(PointOf(lParam), wParam);
        break;
    case WM_LBUTTONDOWN:
        if (!blocked)
            press(0);
        break;
    case WM_LBUTTONUP:
        if (!blocked)
            release(0);
        break;
    // Windows sends this in place of the second WM_LBUTTONDOWN, and a WM_LBUTTONUP follows. It has
    // to capture like a press so that the release has something to undo.
    case WM_LBUTTONDBLCLK:
        if (!blocked && !pressOffPicture) {
            CaptureMouse(true);
            OnDoubleClick(ScreenToGame(PointOf(lParam)), GetMouseModifiers(wParam));
        }
        break;
    case WM_RBUTTONDOWN:
        if (!blocked)
            press(1);
        break;
    case WM_RBUTTONUP:
        if (!blocked)
            release(1);
        break;
    case WM_RBUTTONDBLCLK:
        // A right double click is a second right press.
        if (!blocked && !pressOffPicture) {
            CaptureMouse(true);
            OnMouseDown(ScreenToGame(PointOf(lParam)), 1, GetMouseModifiers(wParam), 0);
        }
        break;
    case WM_MBUTTONDOWN:
        if (!blocked)
            press(2);
        break;
    case WM_MBUTTONUP:
        if (!blocked)
            release(2);
        break;
    case WM_MOUSEWHEEL:
        if (!blocked) {
            core::CPoint point = PointOf(lParam);
            m_Shell->ScreenToClient(point);
            // A turn too small for a notch is still delivered, with 0 notches.
            const int notches = TakeWheelNotches(GetWheelDelta(wParam));
            OnMouseWheel(ScreenToGame(point), notches, GetMouseModifiers(wParam));
        }
        break;
    // Keys pressed with Alt held arrive as the SYS variants, so both kinds share one path.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyDown(MapVirtualKey(static_cast<int>(wParam)), GetModifierKeys(), static_cast<int>(lParam));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyUp(MapVirtualKey(static_cast<int>(wParam)), GetModifierKeys(), static_cast<int>(lParam));
        break;
    // One message holds one UTF-16 unit; a character beyond the first 65536 arrives as two.
    case WM_CHAR:
        OnChar(static_cast<char16_t>(wParam & 0xFFFF), GetModifierKeys(), static_cast<int>(lParam));
        break;
    default:
        break;
    }
}

} // namespace kt::gui
