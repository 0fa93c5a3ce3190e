#pragma once
#include "game/minigames/Minigame.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Pipes on an 8 x 8 grid: a click turns a piece a quarter turn clockwise, and once the
// water traced from the source reaches the target corner the puzzle is solved.
class CFountainMinigame : public CMinigame {
public:
    static constexpr int kGridSize = 8;
    static constexpr int kPipeCount = 31;
    using CCell = std::pair<int, int>;

    struct SPipe {
        qe::CImageObject* Image = nullptr;
        qe::CImageObject* Shadow = nullptr;
        qe::CAreaObject* Area = nullptr;
    };

    CFountainMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    uint8_t GetCellType(int x, int y) const { return m_Grid[static_cast<size_t>(x + kGridSize * y)]; }
    // The cells the water runs through from the source, in order; the target corner last
    // when it gets there.
    std::vector<CCell> TraceWater() const;
    bool IsSolved() const { return m_Solved; }

private:
    void Turn(int pipe);

    // Each puzzle turns pieces of its own grid, so a new one starts from the data's layout.
    std::array<uint8_t, kGridSize * kGridSize> m_Grid;
    std::array<SPipe, kPipeCount> m_Pipes;
    bool m_Solved = false;
    float m_Countdown = 0.0f;
};

} // namespace game
