#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/KeysArguments.h"

#include <array>

namespace qe {
class CAreaObject;
class CClipObject;
class CImageObject;
}

namespace game {

// A wheel of six keys: the picked key lights blue and the wheel turns it to the lock at
// position 6. The right key opens the lock; a wrong one shuts it, turns red for good and
// the player picks again.
class CKeysMinigame : public CMinigame {
public:
    static constexpr int kKeys = needs::SKeysArguments::kKeys;
    enum EState {
        StateWaiting,
        StateLightIn,
        StateTurning,
        StateFadeToClip,
        StateClip,
        StateFadeBack,
        StateRedIn,
        StateSolved,
        StateSkipping
    };

    struct SKey {
        qe::CAreaObject* Area = nullptr;
        std::array<qe::CImageObject*, kKeys> Blue{};
        std::array<qe::CImageObject*, kKeys> Red{};
        int Position = 1;
        bool IsRed = false;
        bool Wins = false;
        bool Picked = false;
    };

    CKeysMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    // The winning key turned: the lock's open clip is all that is left (its skip answers too).
    bool IsSolvedByPlayer() const override { return m_Opened; }
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    const SKey& GetKey(int number) const { return m_Keys[static_cast<size_t>(number - 1)]; }
    int GetTurnDuration() const { return m_Duration; }

private:
    SKey* PickedKey();
    qe::CClipObject* LockClip() const;
    void StartTurn();
    void UpdateTurn();
    void EndTurn();

    int m_MovingTime = 0;
    int m_LightInTime = 0;
    int m_KeysFadingTime = 0;
    int m_CloseClipTime = 0;
    int m_OpenClipTime = 0;
    std::array<SKey, kKeys> m_Keys;
    std::array<qe::CAreaObject*, kKeys> m_PositionAreas{};
    qe::CImageObject* m_Wheel = nullptr;
    qe::CClipObject* m_OpenClip = nullptr;
    qe::CClipObject* m_CloseClip = nullptr;
    EState m_State = StateWaiting;
    int m_Elapsed = 0;
    float m_TurnAngle = 0.0f;
    float m_StartAngle = 0.0f;
    int m_Duration = 0;
    bool m_Opened = false;
};

} // namespace game
