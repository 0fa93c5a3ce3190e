#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/HoldingArguments.h"

#include <array>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// A box of six latches: a click flips a latch and the two linked to it, the pictures
// cross-fading; solved once all six are closed.
class CTavernBoxMinigame : public CMinigame {
public:
    static constexpr int kLatchCount = 6;
    enum EPhase { PhaseIdle, PhaseFlipping, PhaseSkipFade, PhaseCompleting };

    struct SLatch {
        qe::CImageObject* ButtonUp = nullptr;
        qe::CImageObject* Button = nullptr;
        qe::CImageObject* ClosedGlow = nullptr;
        qe::CImageObject* Latch = nullptr;
        qe::CImageObject* OpenGlow = nullptr;
        qe::CAreaObject* Area = nullptr;
        bool Open = true;
        bool Animating = false;
        // Indices of the linked latches; -1 for a link the data does not give.
        std::array<int, 2> Links{{-1, -1}};
        qe::CImageObject* CurrentGlow() const { return Open ? OpenGlow : ClosedGlow; }
    };

    CTavernBoxMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    // Every latch shut: the last flip and the wait after it are all that is left.
    bool IsSolvedByPlayer() const override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const SLatch& GetLatch(int index) const { return m_Latches[static_cast<size_t>(index)]; }
    EPhase GetPhase() const { return m_Phase; }

private:
    // The latch under the point, or -1.
    int LatchAt(const kt::core::CPoint& point);
    void HideGlows();
    void Flip(SLatch& latch);
    void ShowOpen(SLatch& latch, float opened);
    void UpdateFlip(int dt);
    void UpdateSkipFade(int dt);

    std::array<SLatch, kLatchCount> m_Latches;
    int m_FadingTime = 0;
    int m_AfterCompletingTime = 0;
    EPhase m_Phase = PhaseIdle;
    int m_Timer = 0;
};

} // namespace game
