#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/GearsArguments.h"

#include <array>
#include <vector>

namespace qe {
class CAreaObject;
class CClipObject;
class CImageObject;
}

namespace game {

// Three loose gears dragged onto axles: every gear that touches the driving gear,
// directly or through other turning gears, turns. With each gear on its own axle the
// last gear and the background come alive and, after a pause, the puzzle is solved.
class CGearsMinigame : public CMinigame {
public:
    static constexpr int kGears = needs::SGearsArguments::kGears;
    static constexpr int kAxles = needs::SGearsArguments::kAxles;
    static constexpr int kNoAxle = needs::SGearsArguments::kNoAxle;

    struct SGear {
        qe::CImageObject* Still = nullptr;
        qe::CClipObject* Turning = nullptr;
        // The outline's polygon, moved with the picture (the scene's area keeps the data's).
        std::vector<kt::core::CVector2> Outline;
        bool IsTurning = false;
        int TargetAxle = kNoAxle;
        int Axle = kNoAxle;
    };

    CGearsMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Activate(qe::CSceneView* view) override;
    void Update() override;
    // Every gear turning, before the pause after it ends (its skip answers too).
    bool IsSolvedByPlayer() const override { return m_Solved && !IsCompleted(); }
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;
    bool OnMouseUp(const kt::core::CPoint& point) override;

    const SGear& GetGear(int index) const { return m_Gears[static_cast<size_t>(index)]; }
    bool IsSolved() const { return m_Solved; }
    bool IsDragging() const { return m_Dragged != nullptr; }

private:
    void Align(SGear& gear);
    void ShowGear(SGear& gear);
    void PlaceOnAxle(SGear& gear, int axle);
    void Recompute();
    void Spread(const SGear& from);
    bool Touches(const SGear& a, const SGear& b) const;
    bool TouchesDriver(const SGear& gear) const;
    bool Fits(const SGear& gear, int axle) const;
    void Solve();

    std::array<SGear, kGears> m_Gears;
    std::array<qe::CAreaObject*, kAxles> m_Axles{};
    std::array<qe::CAreaObject*, 2> m_StaticAreas{};
    qe::CAreaObject* m_Driver = nullptr;
    qe::CAreaObject* m_Store = nullptr;
    qe::CImageObject* m_LastStill = nullptr;
    qe::CClipObject* m_LastTurning = nullptr;
    qe::CClipObject* m_Background = nullptr;
    SGear* m_Dragged = nullptr;
    bool m_Initialised = false;
    bool m_Solved = false;
    int m_SinceSolved = 0;
    int m_Pause = 0;
};

} // namespace game
