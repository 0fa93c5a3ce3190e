// Switching between full screen and a window: the shell's window first, then the
// renderer's device, with game time held still meanwhile.
#include "app/Application.h"

#include "app/ScreenModeRules.h"
#include "app/SystemIntegration.h"
#include "core/diag/Log.h"
#include "core/time/TimeSystem.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/desktop/Desktop.h"

namespace kt::core {
namespace {

// The window system here works in device pixels: one pixel per 1/96 inch as far as the
// window size is concerned.
constexpr float kDisplayScale = 1.0f;

// The last client pixel that reads back as the scene point, or as the nearest point
// before it that a pixel shows. Both ways truncate: the pointer put back on the pixel the
// scene point scales to read back a point up or left of it, and crept a pixel further at
// each switch.
CPoint ClientPixelOf(const gui::SClientMapping& mapping, const CPoint& logical)
{
    CPoint client = mapping.ToClient(logical);
    for (int step = 0; step < 2 && mapping.ToLogical(client + CPoint(1, 0)).X <= logical.X; ++step)
        ++client.X;
    for (int step = 0; step < 2 && mapping.ToLogical(client + CPoint(0, 1)).Y <= logical.Y; ++step)
        ++client.Y;
    return client;
}

} // namespace

bool CApplication::SetScreenMode(bool fullscreen, bool colour32, int width, int height)
{
    m_WindowWidth = width;
    m_WindowHeight = height;
    return ChangeScreenMode(fullscreen, colour32, width, height);
}

bool CApplication::ChangeScreenMode(bool fullscreen, bool colour32, int width, int height)
{
    OnBeforeScreenModeChange(fullscreen, colour32, width, height);
    const int oldWidth = m_Renderer->GetWidth();
    const int oldHeight = m_Renderer->GetHeight();
    const bool oldColour32 = m_Renderer->IsColour32();
    const bool oldFullscreen = m_Renderer->IsFullscreen();

    if ((width == 0 || height == 0) && m_SystemIntegration) {
        m_SystemIntegration->GetDisplaySize(width, height);
        colour32 = true;
        fullscreen = true;
    }
    if (fullscreen)
        MatchDisplayMode(m_Renderer->GetDisplayModes(), width, height, colour32);

    // The window system puts the pointer back on the same pixel of the window, which
    // shows another point of the scene once the window is scaled or letterboxed otherwise.
    CPoint scenePoint;
    const bool pointerOnScene = GetPointerScenePoint(scenePoint);
    CTimeSystem::Instance().SetPaused(true);
    if (!fullscreen && m_Renderer->IsFullscreen()) {
        m_Renderer->ReleaseDeviceResources(true);
        graphics::CDirect3DDevice::Instance().CreateOrReset(
            m_SystemIntegration ? m_SystemIntegration->GetMainWindow() : nullptr, width, height, false);
    }
    if (!fullscreen) {
        const CRect fitted = FitWindowSize(width, height);
        width = fitted.Width;
        height = fitted.Height;
    }

    CLog::Instance().Print("app", LogInfo, "change screen mode...");
    bool changed = false;
    const bool switched =
        m_SystemIntegration && m_SystemIntegration->SetDisplayMode(fullscreen, colour32, width, height);
    if (switched) {
        m_AskedWidth = width;
        m_AskedHeight = height;
        TakeWindowSize(fullscreen, width, height);
    }
    if (switched && m_Renderer->SetMode(fullscreen, colour32, width, height)) {
        changed = m_Renderer->GetWidth() != oldWidth || m_Renderer->GetHeight() != oldHeight ||
                  m_Renderer->IsColour32() != oldColour32 || m_Renderer->IsFullscreen() != oldFullscreen;
        CLog::Instance().Print("app", LogInfo, "screen mode changed");
        if (changed)
            OnScreenModeChanged(fullscreen, colour32, width, height);
    }

    CTimeSystem::Instance().SetPaused(false);
    m_IsMinimised = false;
    UpdateActiveState();
    if (changed && pointerOnScene)
        PutPointerOnScene(scenePoint);
    ClipCursorToGame();
    CLog::Instance().Print("app", LogInfo, "change screen mode complete");
    return changed;
}

bool CApplication::GetPointerScenePoint(CPoint& logical)
{
    const gui::SClientMapping& mapping = m_Desktop->GetMapping();
    CPoint pointer;
    if (mapping.GameArea.Width <= 0 || mapping.GameArea.Height <= 0 || !GetPointerInWindow(pointer))
        return false;
    logical = mapping.ToLogical(mapping.Clamp(pointer));
    return true;
}

void CApplication::PutPointerOnScene(const CPoint& logical)
{
    const gui::SClientMapping& mapping = m_Desktop->GetMapping();
    if (mapping.GameArea.Width <= 0 || mapping.GameArea.Height <= 0)
        return;
    // On the screen where the window stands once the switch is carried out, which a
    // window manager may do after the window system put the pointer back.
    CPoint screen = ClientPixelOf(mapping, logical);
    m_SystemIntegration->ClientToScreen(screen);
    m_SystemIntegration->SetCursorPosition(screen);
}

void CApplication::TakeWindowSize(bool fullscreen, int& width, int& height)
{
    CRect client;
    m_SystemIntegration->GetClientRect(client);
    if (client.Width <= 0 || client.Height <= 0 || (client.Width == width && client.Height == height))
        return;
    // A full-screen window covering the display shows a smaller mode stretched; one that
    // did not grow (no window manager to obey), or a window the window manager sized
    // otherwise, is drawn for as it is.
    int displayWidth = 0;
    int displayHeight = 0;
    if (fullscreen && m_SystemIntegration->GetDisplaySize(displayWidth, displayHeight) &&
        client.Width == displayWidth && client.Height == displayHeight)
        return;
    CLog::Instance().Print("app", LogWarning, "the window is %d x %d, not the %d x %d asked for; drawing for the window",
                           client.Width, client.Height, width, height);
    width = client.Width;
    height = client.Height;
}

void CApplication::FollowClientSize()
{
    if (m_SystemIntegration && m_AskedWidth > 0 && m_AskedHeight > 0) {
        int width = m_AskedWidth;
        int height = m_AskedHeight;
        TakeWindowSize(m_Renderer->IsFullscreen(), width, height);
        // The new layout reaches the desktop through the renderer's viewport change.
        if ((width != m_Renderer->GetWidth() || height != m_Renderer->GetHeight()) &&
            m_Renderer->SetMode(m_Renderer->IsFullscreen(), m_Renderer->IsColour32(), width, height))
            return;
    }
    UpdateDesktopViewport();
}

CRect CApplication::FitWindowSize(int width, int height)
{
    SWindowFitInput input;
    input.Width = width;
    input.Height = height;
    CRect outer(0, 0, width, height);
    CRect work(0, 0, width, height);
    if (m_SystemIntegration) {
        m_SystemIntegration->AdjustWindowSize(outer);
        m_SystemIntegration->GetWorkArea(work);
    }
    input.OuterWidth = outer.Width;
    input.OuterHeight = outer.Height;
    input.ScaleX = kDisplayScale;
    input.ScaleY = kDisplayScale;
    input.WorkWidth = work.Width;
    input.WorkHeight = work.Height;
    const CPoint source = m_Renderer->GetSourceSize();
    if (source.X > 0 && source.Y > 0)
        input.Aspect = static_cast<float>(source.X) / static_cast<float>(source.Y);
    return FitWindowToWorkArea(input);
}

} // namespace kt::core
