/*
 * Counts misses that follow each other closely and, at the fifth, blocks the pointer and HUD while
 * an effect plays. Update ends the block by time through End, which can also be called directly.
 * The effect has its own lifetime and may be drawn after the block is over.
 */
#include "game/minigames/hog/MisclickPunishment.h"

#include "game/hud/CursorItem.h"
#include "game/hud/Hud.h"
#include "game/play/PlayServices.h"
#include "gui/desktop/CursorManager.h"

namespace game {

namespace {

const char* const kEffect = "hog_punishment";

void SetPointerBlocked(bool blocked)
{
    kt::gui::CCursorManager& cursor = kt::gui::CCursorManager::Instance();
    cursor.SetHidden(blocked);
    cursor.SetInputBlocked(blocked);
}

} // namespace

CMisclickPunishment::CMisclickPunishment()
{
    m_Effect.Load(kEffect);
}

bool CMisclickPunishment::OnMiss(int time, const kt::core::CVector2& point, IPlayServices* play)
{
    bool started = false;
    // A gap of exactly 500 still continues the run. Misses at 0, 400, 800, 1200 and 1600 start the
    // punishment at 1600, and the first Update after 6600 ends it.
    if (m_MissCount == 0 || time - m_LastMiss > kMissGap) {
        // The equality test fires once per run: a sixth quick miss does not restart the timer.
        m_MissCount = 1;
    } else if (++m_MissCount == kMisses) {
        if (play) {
            play->GetCursorItem().Release();
            play->GetHud().SetInputBlocked(true);
        }
        SetPointerBlocked(true);
        m_Punishing = true;
        m_Start = time;
        // End leaves emission suspended, so it has to be allowed again before the restart.
        m_Effect.SetFlags(m_Effect.GetFlags() & ~kt::misc::ParticleEmissionSuspended);
        m_Effect.Restart();
        m_Effect.MoveTo(point);
        m_EffectVisible = true;
        started = true;
    }
    m_LastMiss = time;
    return started;
}

void CMisclickPunishment::Update(int now, IPlayServices* play)
{
    if (m_Punishing && now - m_Start > kDuration)
        End(play);
    m_EffectVisible = !m_Effect.IsFinished();
    if (m_EffectVisible)
        m_Effect.UpdateFromTimer();
}

void CMisclickPunishment::End(IPlayServices* play)
{
    if (m_Punishing)
        SetPointerBlocked(false);
    m_MissCount = 0;
    m_Punishing = false;
    m_Effect.SetFlags(m_Effect.GetFlags() | kt::misc::ParticleEmissionSuspended);
    if (play)
        play->GetHud().SetInputBlocked(false);
}

void CMisclickPunishment::Render(kt::graphics::CRenderer& renderer)
{
    if (m_EffectVisible)
        m_Effect.Draw(renderer);
}

void CMisclickPunishment::OnPointerMove(const kt::core::CVector2& point)
{
    if (!m_Effect.IsFinished())
        m_Effect.MoveTo(point);
}

} // namespace game
