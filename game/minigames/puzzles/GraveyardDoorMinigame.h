#pragma once
#include "game/minigames/Minigame.h"

#include <array>

namespace qe {
class CClipObject;
class CImageObject;
}

namespace game {

// Three rings that turn on their own through eight positions, a step each. A click
// stops a turning ring at the end of its step, or sets a resting one turning; a ring
// that comes to rest on position 1 locks. All three locked: solved.
class CGraveyardDoorMinigame : public CMinigame {
public:
    static constexpr int kRings = 3;
    static constexpr int kPositions = 8;

    struct SRing {
        std::array<qe::CClipObject*, kPositions> Clips{};
        std::array<qe::CImageObject*, kPositions> Images{};
        int Timer = 0;
        int Frames = 0;
        int FrameDelay = 0;
        int StepDuration = 0;
        bool StopRequested = false;
        bool Turning = true;
        bool Locked = false;
    };

    CGraveyardDoorMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const SRing& GetRing(int index) const { return m_Rings[static_cast<size_t>(index)]; }
    bool IsSkipping() const { return m_Skipping; }

private:
    void ReadRingValues(const char* name, const char* value, int SRing::*field);
    void RestOnShownImage(SRing& ring);
    void StartRing(SRing& ring);
    void UpdateRing(SRing& ring, int delta);

    std::array<SRing, kRings> m_Rings;
    bool m_Skipping = false;
    bool m_Solved = false;
};

} // namespace game
