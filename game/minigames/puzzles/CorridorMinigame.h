#pragma once
#include "game/minigames/Minigame.h"

#include <string>
#include <vector>

namespace game {

// Three selectors in a scene: a left and a right one of four positions, each cycled by
// its click area, and a bust of two positions switched by either of its areas. Solved
// when all three stand at their targets.
class CCorridorMinigame : public CMinigame {
public:
    // A selector's positions: the pictures of each (its object and, on the four-position
    // ones, its shadow), only the current position's shown.
    struct SSelector {
        std::vector<qe::CSceneObject*> Positions;
        std::vector<qe::CSceneObject*> Shadows;
        std::vector<qe::CSceneObject*> Areas;
        int Target = 0;
        int Current = 0;
        bool AtTarget() const { return Current == Target; }
    };

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override {}
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const SSelector& GetLeft() const { return m_Left; }
    const SSelector& GetRight() const { return m_Right; }
    const SSelector& GetBust() const { return m_Bust; }
    bool IsSolved() const { return m_Solved; }

private:
    void BuildFemales(SSelector& selector, const std::string& prefix, int target);
    void BuildBust();
    void Advance(SSelector& selector);

    SSelector m_Bust;
    SSelector m_Left;
    SSelector m_Right;
    bool m_Solved = false;
    std::string m_MoveSound;
};

} // namespace game
