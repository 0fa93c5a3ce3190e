// The application's handling of main-window messages, and its activity model: the game
// runs only while it is activated, not minimised and the session is not locked.
#include "app/Application.h"

#include "app/SystemIntegration.h"
#include "core/diag/Log.h"
#include "core/time/TimeSystem.h"
#include "graphics/Flash.h"
#include "graphics/Renderer.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "gui/input/InputPlayer.h"
#include "sound/AudioManager.h"

namespace kt::core {

using namespace platform;

// Turns window messages into changes of state, and keeps the game clock, media, pointer and
// desktop in step with it. Size, activation and session messages each set a flag and then call
// UpdateActiveState, which combines the flags and acts only when the result flips. A message whose
// case ends in a break goes on to the desktop while the game is active, then to the shell's
// default handling; one that returns gets neither. The viewport and clip methods turn the
// renderer's layout into the desktop's mapping and the pointer's bounds.
void CApplication::OnWindowMessage()
{
    if (!m_SystemIntegration)
        return;
    // Held by reference, so that a result set below lands in the shell's own message.
    WindowMessage& message = m_SystemIntegration->GetCurrentMessage();
    if (m_IsShutDown) {
        m_SystemIntegration->DefaultHandling();
        return;
    }
    switch (message.message) {
    case WM_MOVE:
        // The clip rectangle is in screen coordinates, so a window that moves would leave it
        // behind.
        if (!m_Renderer->IsFullscreen())
            ClipCursorToGame();
        break;
    case WM_SIZE: {
        // The window never stays maximised.
        if (message.wParam == SIZE_MAXIMIZED) {
            m_SystemIntegration->PostWindowMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            return;
        }
        const bool minimised = message.wParam == SIZE_MINIMIZED;
        // Ordinary resizes arrive here too; the media are touched only when the minimised state
        // flips.
        if (minimised != m_IsMinimised) {
            m_IsMinimised = minimised;
            PauseMedia(minimised);
        }
        UpdateActiveState();
        if (!minimised)
            FollowClientSize();
        break;
    }
    case WM_CLOSE:
    case WM_QUIT:
    case WM_ENDSESSION:
        Quit();
        break;
    case WM_ACTIVATEAPP:
        // The flag must be set before UpdateActiveState, which reads it.
        m_IsActivated = message.wParam != 0;
        UpdateActiveState();
        message.result = 0;
        return;
    case WM_SETCURSOR:
        gui::CCursorManager::Instance().Apply();
        break;
    case WM_KEYDOWN:
        // Ctrl+Alt+P or Ctrl+Alt+F1 starts playback, or stops one that runs; the return keeps the
        // key from the desktop.
        if (IsKeyHeld(VK_MENU) && IsKeyHeld(VK_CONTROL) && (message.wParam == 'P' || message.wParam == VK_F1)) {
            gui::CInputPlayer& player = gui::CInputPlayer::Instance();
            if (player.IsPlaying()) {
                player.Stop();
            } else {
                player.Load(u"replay");
                player.Start();
            }
            message.result = 1;
            return;
        }
        break;
    case WM_SYSCOMMAND:
        // The system menu never opens from the keyboard.
        if (message.wParam == SC_KEYMENU)
            return;
        break;
    case WM_WTSSESSION_CHANGE:
        // Any session notice other than a lock clears the flag.
        m_IsSessionLocked = message.wParam == WTS_SESSION_LOCK;
        UpdateActiveState();
        message.result = 0;
        return;
    default:
        break;
    }
    // Tests the flags as this message left them: the one that minimises the window is withheld
    // from the desktop, the one that restores it is passed on.
    if (IsActive())
        m_Desktop->OnWindowMessage(message.message, message.wParam, message.lParam);
    m_SystemIntegration->DefaultHandling();
}

void CApplication::UpdateDesktopViewport()
{
    const CRect viewport = m_Renderer->GetViewportRect();
    CVector2 scale = m_Renderer->GetAspectScale();
    CRectF area(viewport);
    CRect client;
    if (m_SystemIntegration)
        m_SystemIntegration->GetClientRect(client);
    const int backWidth = m_Renderer->GetWidth();
    const int backHeight = m_Renderer->GetHeight();
    // Also guards the divisions below. A back buffer of 1024 x 768 in a client area of 1280 x 960
    // gives factors of 1.25, so a viewport edge at 100 moves to 125 and a scale of 1 becomes 1.25.
    if (client.Width > 0 && client.Height > 0 && backWidth > 0 && backHeight > 0 &&
        (client.Width != backWidth || client.Height != backHeight)) {
        const float kx = static_cast<float>(client.Width) / static_cast<float>(backWidth);
        const float ky = static_cast<float>(client.Height) / static_cast<float>(backHeight);
        area = CRectF(area.X * kx, area.Y * ky, area.Width * kx, area.Height * ky);
        scale = CVector2(scale.X * kx, scale.Y * ky);
    }
    m_Desktop->SetViewport(area, scale);
}

// The point counts only when true is returned: outside the window it holds the converted position
// all the same.
bool CApplication::GetPointerInWindow(CPoint& client)
{
    // Recorded input puts the pointer itself.
    if (!m_SystemIntegration || gui::CInputPlayer::Instance().IsPlaying())
        return false;
    m_SystemIntegration->GetCursorPosition(client);
    m_SystemIntegration->ScreenToClient(client);
    CRect area;
    m_SystemIntegration->GetClientRect(area);
    return area.Contains(client.X, client.Y);
}

void CApplication::TellPointerPlace()
{
    // The inventory, for one, rises under a pointer that came into the window on it.
    CPoint client;
    // Posted rather than handled here, so the desktop hears of it after the activation is
    // complete.
    if (GetPointerInWindow(client))
        m_SystemIntegration->PostWindowMessage(WM_MOUSEMOVE, 0, MakeLParam(client.X, client.Y));
}

void CApplication::UpdateActiveState()
{
    const bool active = m_IsActivated && !m_IsMinimised && !m_IsSessionLocked;
    if (active == m_IsActive)
        return;
    m_IsActive = active;
    CLog::Instance().Print("app", LogTrace, active ? "the game is active" : "the game is inactive");
    // Going inactive while loading leaves game time running, as FrameStep carries on then too;
    // becoming active always resumes it.
    if (active || m_State != StateLoading)
        CTimeSystem::Instance().SetPaused(!active);
    if (active) {
        if (m_State == StateLoadingInactive)
            m_State = StateLoading;
        ClipCursorToGame();
        TellPointerPlace();
        if (m_MediaPaused)
            PauseMedia(false);
    } else {
        // Lets RenderFrame draw once more although the game is no longer activated; it clears the
        // flag when it uses it.
        m_InactiveFrameOwed = true;
        if (m_Renderer->IsFullscreen() && m_State == StateLoading)
            m_State = StateLoadingInactive;
        // Messages are withheld from the desktop while inactive, so it could miss the button's
        // release and keep the capture.
        m_Desktop->ReleaseMouseCapture();
        if (m_SystemIntegration) {
            // The drawn cursor is left out while inactive, so the system's pointer is freed and
            // shown instead.
            m_SystemIntegration->ClipCursor(nullptr);
            m_SystemIntegration->ShowCursor(true);
        }
        if (!m_MediaPaused)
            PauseMedia(true);
    }
    // The hook comes last, when clock, media and pointer are already settled.
    OnActivate(active);
}

void CApplication::PauseMedia(bool pause)
{
    // Minimising asks for a pause from both WM_SIZE and UpdateActiveState; only the first passes,
    // so that one resume undoes it.
    if (pause == m_MediaPaused)
        return;
    sound::CAudioManager::Instance().SetAllPaused(pause);
    graphics::PauseAllFlash(pause);
    m_MediaPaused = pause;
}

void CApplication::SetCursorClip(bool enabled, const CRect& rect)
{
    // Stored because window moves, activation and mode switches apply the clip again from these
    // fields.
    m_CursorClipEnabled = enabled;
    m_CursorClipRect = rect;
    if (enabled)
        ClipCursorToGame();
    else if (m_SystemIntegration)
        m_SystemIntegration->ClipCursor(nullptr);
}

void CApplication::ClipCursorToGame()
{
    if (!m_CursorClipEnabled || !m_SystemIntegration)
        return;
    const CVector2& scale = m_Renderer->GetAspectScale();
    const CRect viewport = m_Renderer->GetViewportRect();
    // With a scale of 1.5 and a viewport starting at 160, a scene x of 200 becomes 200 * 1.5 + 160
    // = 460.
    const auto toClient = [&](float x, float y) {
        return CVector2(x * scale.X + static_cast<float>(viewport.X), y * scale.Y + static_cast<float>(viewport.Y));
    };
    const CVector2 topLeft = toClient(static_cast<float>(m_CursorClipRect.X), static_cast<float>(m_CursorClipRect.Y));
    const CVector2 bottomRight = toClient(static_cast<float>(m_CursorClipRect.X + m_CursorClipRect.Width),
                                          static_cast<float>(m_CursorClipRect.Y + m_CursorClipRect.Height));
    CPoint first(topLeft);
    CPoint second(bottomRight);
    m_SystemIntegration->ClientToScreen(first);
    m_SystemIntegration->ClientToScreen(second);
    const CRect screen(first.X, first.Y, second.X - first.X, second.Y - first.Y);
    m_SystemIntegration->ClipCursor(&screen);
}

bool CApplication::IsKeyHeld(uint16_t virtualKey) const
{
    return m_SystemIntegration && m_SystemIntegration->IsKeyHeld(virtualKey);
}

} // namespace kt::core
