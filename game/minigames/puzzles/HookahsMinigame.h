#pragma once
#include "game/minigames/Minigame.h"

#include <array>
#include <vector>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Five hookahs and their loose parts: a part dragged onto its own hookah fits once the
// part it rests on is in place. Every part in place: solved after a pause.
class CHookahsMinigame : public CMinigame {
public:
    static constexpr int kHookahs = 5;
    static constexpr int kNoPart = -1;

    struct SPart {
        qe::CImageObject* InPlace = nullptr;
        qe::CImageObject* Glow = nullptr;
        qe::CImageObject* Loose = nullptr;
        qe::CImageObject* Shadow = nullptr;
        bool Placed = false;
        // The part of the same hookah that must be in place first.
        int Needs = kNoPart;
    };
    struct SHookah {
        std::vector<SPart> Parts;
        qe::CAreaObject* Area = nullptr;
        bool Assembled = false;
    };

    CHookahsMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    // Assembled, waiting on its pause after the last part.
    bool IsSolvedByPlayer() const override { return m_Solved && !m_Skipping; }
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;
    bool OnMouseUp(const kt::core::CPoint& point) override;

    const SHookah& GetHookah(int number) const { return m_Hookahs[static_cast<size_t>(number - 1)]; }
    bool IsSolved() const { return m_Solved; }

private:
    bool Fits(const SHookah& hookah, const SPart& part) const;

    std::array<SHookah, kHookahs> m_Hookahs;
    SHookah* m_DraggedHookah = nullptr;
    SPart* m_DraggedPart = nullptr;
    bool m_Solved = false;
    bool m_Skipping = false;
    int m_Elapsed = 0;
    int m_Pause = 0;
    int m_SkipFadingTime = 0;
};

} // namespace game
