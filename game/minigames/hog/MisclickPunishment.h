#pragma once
#include "anim/ParticleEmitter.h"
#include "core/math/Vector2.h"

namespace kt::graphics {
class CRenderer;
}

namespace game {

class IPlayServices;

// The hidden-object search's answer to frantic clicking: five misses, each within
// 500 ms of the one before, hide and block the pointer and the HUD for five seconds
// under a particle effect. Times are game milliseconds.
class CMisclickPunishment {
public:
    static constexpr int kMissGap = 500;
    static constexpr int kMisses = 5;
    static constexpr int kDuration = 5000;

    CMisclickPunishment();

    // A miss at the time and point; true when it started the punishment.
    bool OnMiss(int time, const kt::core::CVector2& point, IPlayServices* play);
    // Ends the punishment once it has run its time; advances the effect.
    void Update(int now, IPlayServices* play);
    // Gives the pointer and the HUD back and forgets the misses; the effect's live
    // particles fade out on their own.
    void End(IPlayServices* play);
    void Render(kt::graphics::CRenderer& renderer);
    // The effect follows the pointer until it has finished.
    void OnPointerMove(const kt::core::CVector2& point);

    bool IsPunishing() const { return m_Punishing; }
    int GetMissCount() const { return m_MissCount; }
    bool IsEffectVisible() const { return m_EffectVisible; }

private:
    kt::misc::CParticleEmitter m_Effect;
    bool m_EffectVisible = false;
    int m_Start = 0;
    int m_LastMiss = 0;
    int m_MissCount = 0;
    bool m_Punishing = false;
};

} // namespace game
