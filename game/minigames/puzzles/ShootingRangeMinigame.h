#pragma once
#include "core/math/Vector2.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/ShootingRangeArguments.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qe {
class CAreaObject;
class CClipObject;
class CImageObject;
}

namespace kt::misc::anim {
class CClipObject;
}

namespace game {

// Seven animals stand behind their barriers; a scope pulses under the pointer and a click
// shoots the next free arrow along a parabola to a random point of its aim circle. An
// animal hit spins, swings and falls out of the scene with its arrow; all seven gone
// solves it. What each hit area carries mirrored is saved.
class CShootingRangeMinigame : public CMinigame {
public:
    static constexpr int kTargetCount = 7;
    // 7 x 32-bit mirror modes.
    static constexpr uint32_t kStateSize = kTargetCount * 4;
    static constexpr float kGravity = 2500.0f;
    enum ETargetState { TargetStanding = 0, TargetHit = 5, TargetFalling = 7, TargetGone = 8 };
    enum EArrowState {
        ArrowReady,
        ArrowFlying,
        ArrowLanded,
        ArrowStuck,
        ArrowFallingAlone,
        ArrowShootingDown,
        ArrowSwinging,
        ArrowFallingWithTarget
    };

    struct STarget {
        qe::CClipObject* Clip = nullptr;
        std::string Name;
        qe::CAreaObject* Area = nullptr;
        qe::CAreaObject* Barrier = nullptr;
        // The flip mode the area carries; 0 for none.
        int32_t Mirror = 0;
        ETargetState State = TargetStanding;
    };
    struct SArrow {
        int Timer = 0;
        kt::core::CVector2 Aim;
        int SwingCount = 0;
        qe::CImageObject* Image = nullptr;
        STarget* HitTarget = nullptr;
        EArrowState State = ArrowReady;
    };

    CShootingRangeMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;
    // The scope goes where the pointer stands.
    void OnActivated() override;
    void SaveState(qe::CBinaryWriter& writer) override;
    // The areas take the saved mirror modes, and remember them.
    bool LoadState(qe::CBinaryReader& reader) override;

    // The radius the next shot aims with; 0 (aim at the click) when the data leave none.
    int GetAimRadius() const;
    const STarget& GetTarget(int index) const { return m_Targets[static_cast<size_t>(index)]; }
    const SArrow& GetArrow(size_t index) const { return m_Arrows[index]; }
    size_t GetArrowCount() const { return m_Arrows.size(); }

private:
    // The "max_num_arrows" arrows, each with its picture.
    void BindArrows();
    void SetArrowState(SArrow& arrow, EArrowState state);
    void UpdateArrow(SArrow& arrow);
    void Fly(SArrow& arrow);
    void Land(SArrow& arrow);
    void ShootDown(SArrow& arrow);
    void Swing(SArrow& arrow);
    void TurnWithTarget(SArrow& arrow, float angle);
    bool Fall(SArrow& arrow, float turn);
    void UpdateFallingTargets();
    void FollowAnimals();
    void Pulse();
    // The scope under the point inside the shooting area, unseen elsewhere; true when it
    // shows.
    bool AimAt(const kt::core::CPoint& point);
    kt::misc::anim::CClipObject* ElementOf(const STarget& target) const;
    kt::core::CVector2 ElementCentre(const STarget& target, const kt::misc::anim::CClipObject& element) const;
    void Mirror(STarget& target, int32_t mode);

    qe::CAreaObject* m_ShootingArea = nullptr;
    qe::CClipObject* m_Scope = nullptr;
    float m_PulseTimer = 0.0f;
    bool m_Growing = true;
    int m_MinAimRadius = 0;
    int m_MaxAimRadius = 0;
    std::array<STarget, kTargetCount> m_Targets;
    std::vector<SArrow> m_Arrows;
    int m_ArrowFlyTime = 0;
    float m_ArrowFlyAngle = 0.0f;
    int m_ArrowWaitTime = 0;
    float m_ArrowFallingAngle = 0.0f;
    int m_ShotDownTime = 0;
    int m_RotatingTime = 0;
    float m_RotatingAngle = 0.0f;
    uint32_t m_NumRotating = 0;
    float m_FallingDy = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    bool m_Finished = false;
};

} // namespace game
