// The system cursor: its place, its confinement and its shape.
#include "app/StandaloneApplicationWindows.h"

#include "platform/shell/KeyState.h"
#include "platform/window/MainWindowPointer.h"
#include "platform/window/Pointer.h"
#include "platform/window/Window.h"

namespace kt::core {

void CStandaloneApplicationWindows::SetCursorPosition(const CPoint& screenPoint)
{
    platform::SetPointerPosition(screenPoint.X, screenPoint.Y);
    CPoint client = screenPoint;
    ScreenToClient(client);
    platform::RememberMainWindowPointer(client.X, client.Y);
}

void CStandaloneApplicationWindows::GetCursorPosition(CPoint& screenPoint)
{
    // The window's own pointer events are the freshest word on the pointer; the display
    // server is asked only before the first.
    CPoint client;
    if (platform::GetRememberedMainWindowPointer(client.X, client.Y)) {
        ClientToScreen(client);
        screenPoint = client;
        return;
    }
    platform::GetPointerPosition(screenPoint.X, screenPoint.Y);
}

void CStandaloneApplicationWindows::ClipCursor(const CRect* screenRect)
{
    if (!m_MainWindow)
        return;
    if (!screenRect) {
        platform::ConfinePointer(*m_MainWindow, nullptr);
        return;
    }
    CPoint origin(screenRect->X, screenRect->Y);
    ScreenToClient(origin);
    const platform::SClientRect area{origin.X, origin.Y, screenRect->Width, screenRect->Height};
    platform::ConfinePointer(*m_MainWindow, &area);
}

void CStandaloneApplicationWindows::SetCursorDescription(const gui::CSystemCursor& description, bool apply)
{
    m_CursorDescription = description;
    if (apply)
        ShowCursor(true);
}

void CStandaloneApplicationWindows::ShowCursor(bool show)
{
    if (m_Cursors) {
        // Cursors named rather than numbered come from the other system: the arrow stands in.
        const int id = m_CursorDescription.Name.IsEmpty() ? m_CursorDescription.Id : gui::CSystemCursor::IdcArrow;
        if (show)
            m_Cursors->Show(id);
        else
            m_Cursors->Hide();
    }
    m_CursorShown = show;
}

bool CStandaloneApplicationWindows::IsKeyHeld(uint16_t virtualKey)
{
    return platform::IsModifierKeyHeld(virtualKey);
}

} // namespace kt::core
