#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/ForcesArguments.h"

#include <array>

namespace qe {
class CAreaObject;
class CClipObject;
}

namespace game {

// A steam engine of six forcers moving up and down out of step and six valves, each
// changing the rhythm of two linked forcers. Once a valve turn leaves all six in step,
// a groove lights whenever they near the end of a down move; the key from the
// inventory used on it then jams the engine, which solves it.
class CForcersMinigame : public CMinigame {
public:
    static constexpr int kForcerCount = 6;
    enum EState { StateStarting, StateWaiting, StateTurning, StateInStep, StateStopping, StateComplete };
    enum EPhase { PhaseWaiting, PhaseUp, PhaseDown };
    // The game cursors over the key area: an empty hand, and the key held while it can be used.
    static constexpr int kItemCursor = 0;
    static constexpr int kGearCursor = 1;
    static constexpr int kEmptyHandText = 1094;
    static constexpr int kDarkGrooveText = 1095;
    static constexpr int kSkippedText = 1096;

    struct SForcer {
        qe::CClipObject* Down = nullptr;
        qe::CClipObject* Up = nullptr;
        qe::CClipObject* Glow = nullptr;
        bool GlowOn = false;
        EPhase Phase = PhaseWaiting;
        int Timer = 0;
        int StartDelay = 0;
    };
    struct SValve {
        qe::CClipObject* Clip = nullptr;
        qe::CAreaObject* Area = nullptr;
        int First = 0; // forcer indices
        int Second = 0;
    };

    CForcersMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    // The skip only puts the engine in step: the key is still the player's to use.
    bool KeepsInputAfterSkip() const override { return true; }
    // In step the key is used from the inventory, so the HUD stays the player's.
    bool HoldsHud() const override { return m_State == StateStarting || m_State == StateWaiting || m_State == StateTurning; }
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;
    // Reads nothing: the engine restarts. Called after the HUD has loaded, it gives a
    // key used before the save back (see the definition).
    bool LoadState(qe::CBinaryReader& reader) override;

    // Every forcer in forcer 1's phase, its timer within the allowable delay of forcer 1's.
    bool InStep() const;

    EState GetState() const { return m_State; }
    const SForcer& GetForcer(int index) const { return m_Forcers[static_cast<size_t>(index)]; }
    const SValve& GetValve(int index) const { return m_Valves[static_cast<size_t>(index)]; }
    bool IsGrooveGlowing() const { return m_GrooveGlowing; }
    int GetTimer() const { return m_Timer; }
    int GetLongestDelay() const { return m_LongestDelay; }
    qe::CSceneObject* GetKeyObject() const { return m_Key; }

private:
    void ReadObjects();
    void ReadDelays(const char* value);
    // The object of "key_object" that stops the forcers.
    void FindKey();
    void Toggle(SForcer& forcer);
    void Restart(SForcer& forcer);
    void GlowOn(SForcer& forcer);
    void GlowOff(SForcer& forcer);
    void PlayEngineSounds() const;
    void UpdateState(int frameTime);
    void UpdateGroove(int frameTime);
    void UpdateForcers(int frameTime);
    void StopGroove();
    bool UseKey(const kt::core::CPoint& point);

    std::array<SForcer, kForcerCount> m_Forcers;
    std::array<SValve, kForcerCount> m_Valves;
    int m_MovingTime = 0;
    int m_RotatingTime = 0;
    int m_AllowableDelay = 0;
    int m_KeyAccessTime = 0;
    int m_LongestDelay = 0;
    qe::CSceneObject* m_Key = nullptr;
    int m_Timer = 0;
    EState m_State = StateStarting;
    qe::CClipObject* m_Groove = nullptr;
    bool m_GrooveGlowing = false;
    qe::CAreaObject* m_KeyArea = nullptr;
    qe::CClipObject* m_Spanner = nullptr;
    qe::CClipObject* m_DarkSmoke = nullptr;
    qe::CClipObject* m_Block = nullptr;
};

} // namespace game
