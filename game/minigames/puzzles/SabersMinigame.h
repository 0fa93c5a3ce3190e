#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/HoldingArguments.h"

#include <array>
#include <optional>
#include <vector>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Eleven sabers stuck in a block: a saber comes out only when none of the sabers that
// hold it is still in place; a held one flashes with the first saber holding it. Solved
// when all eleven are gone.
class CSabersMinigame : public CMinigame {
public:
    static constexpr int kSaberCount = 11;
    enum EPhase { PhaseFlashLight, PhaseFlashBlocking, PhaseDisappearing, PhaseIdle };

    struct SBlock {
        qe::CImageObject* Light = nullptr;
        qe::CImageObject* BlockingLight = nullptr; // optional
        qe::CImageObject* Saber = nullptr;
        qe::CAreaObject* Area = nullptr;
        std::vector<int> Holders; // 0-based
        bool Done = false;
        EPhase Phase = PhaseIdle;
        int Timer = 0;
        bool FadedBySkip = false; // waits its turn after the skip start
    };

    CSabersMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const SBlock& GetBlock(int index) const { return m_Blocks[static_cast<size_t>(index)]; }

private:
    void UpdateFlash(SBlock& block);
    // True when the saber is gone now.
    bool UpdateDisappearing(SBlock& block, int index);
    bool AllDone() const;

    int m_LightingTime = 0;
    int m_DisappearTime = 0;
    int m_SkipIntervalTime = 0;
    int m_LightingFreezeTime = 0;
    bool m_Skipping = false;
    std::optional<int> m_SkipStart;
    std::array<SBlock, kSaberCount> m_Blocks;
};

} // namespace game
