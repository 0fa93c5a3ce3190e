// The application's frame step and draw step, once per pass of the main loop.
#include "app/Application.h"

#include "app/LetterboxBars.h"
#include "app/SystemIntegration.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/mt/FrameTimer.h"
#include "core/mt/ThreadHelpers.h"
#include "core/time/TimeSystem.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "gui/input/InputPlayer.h"
#include "gui/input/InputRecorder.h"
#include "sound/AudioManager.h"

#include <utility>

namespace kt::core {
namespace {

constexpr uint32_t kInactiveSleepMs = 50;
constexpr uint32_t kLetterboxColour = 0xFF000000;

} // namespace

void CApplication::FrameStep()
{
    if (!IsActive()) {
        mt::Sleep(kInactiveSleepMs);
        if (m_State != StateLoading && m_State != StateLoadingInactive)
            return;
    }
    // A replay run's frames follow its fixed clock, so they need not wait for the wall
    // clock's: they run as fast as they are made.
    if (!m_FixedClock || IsPlayingInWallTime())
        mt::CFrameTimer::Instance().WaitTick();
    StepReplayRun();
    gui::CInputPlayer::Instance().Update(*m_Desktop);
    m_Desktop->Update();
    AdvanceFixedClock();
    CTimeSystem::Instance().Update();
    sound::CAudioManager::Instance().Update();
    graphics::CTextureManager::Instance().PreloadStep();
    OnUpdate();

    if (m_SystemIntegration) {
        CPoint cursor;
        m_SystemIntegration->GetCursorPosition(cursor);
        m_SystemIntegration->ScreenToClient(cursor);
        CRect client;
        m_SystemIntegration->GetClientRect(client);
        if (client.Contains(cursor.X, cursor.Y))
            gui::CCursorManager::Instance().Apply();
    }
    if (m_QuitAfterFrame) {
        Shutdown();
        // A shut-down application has nothing left to run: the loop ends with this pass.
        if (m_SystemIntegration)
            m_SystemIntegration->RequestQuit();
    }
}

void CApplication::RenderFrame()
{
    // Nobody keeps the window's picture while it is inactive: the pass that deactivates it
    // still draws, the drawn cursor left out, so that none stays where the pointer left.
    DrawFrameIf(m_IsActivated || std::exchange(m_InactiveFrameOwed, false));
}

void CApplication::RenderExposedFrame()
{
    DrawFrameIf(true);
}

void CApplication::DrawFrameIf(bool activated)
{
    if (!m_IsMinimised)
        m_Renderer->RestoreLostFullscreen();
    if (m_IsShutDown || m_IsMinimised || !activated)
        return;
    // A frame kept at a time is drawn as a run that stopped there draws it: no playing mark.
    const bool frameAtDue = IsReplayFrameAtDue();
    m_FrameRasterized = !m_ReplayRasterKeptOnly || frameAtDue || IsReplayRunEnding();
    m_Renderer->SetFrameRasterized(m_FrameRasterized);
    if (!m_Renderer->BeginFrame())
        return;
    OnRender(*m_Renderer);
    if (!frameAtDue)
        gui::CInputPlayer::Instance().DrawIndicator(*m_Renderer);
    gui::CInputRecorder::Instance().DrawIndicator(*m_Renderer);
    if (IsActive())
        gui::CCursorManager::Instance().Draw(*m_Renderer);
    DrawLetterbox();
    if (frameAtDue)
        KeepReplayFramesAt();
    FinishReplayRun();
    m_Renderer->EndFrame();
}

void CApplication::OnRender(graphics::CRenderer& renderer)
{
    m_Desktop->Render(renderer);
}

void CApplication::DrawLetterbox()
{
    CRectF bars[2];
    const int count = ComputeLetterboxBars(m_Renderer->GetViewportRect(), m_Renderer->GetSourceSize(),
                                           m_Renderer->GetAspectScale(), bars);
    const CColor black(kLetterboxColour);
    for (int i = 0; i < count; ++i)
        m_Renderer->FillQuad(CQuad(bars[i]), black);
}

} // namespace kt::core
