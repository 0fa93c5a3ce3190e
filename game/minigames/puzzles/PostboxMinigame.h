#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/PostboxArguments.h"

#include <array>
#include <string>
#include <vector>

namespace game {

// A combination lock of digit disks: a click turns a disk to its next digit (9 wraps to
// 0); the lock opens once every disk shows its target. It sets no task text: the lock
// serves more than a postbox, so its scene tells what the number is.
class CPostboxMinigame : public CMinigame {
public:
    static constexpr int kNoTarget = needs::SPostboxArguments::kNoTarget;

    struct SDisk {
        qe::CSceneObject* ClickObject = nullptr;
        std::array<qe::CSceneObject*, 10> Digits{};
        int Target = kNoTarget;
        int Current = 0;
        bool Correct() const { return Current == Target; }
    };

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override {}
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const std::vector<SDisk>& GetDisks() const { return m_Disks; }
    bool IsSolved() const { return m_Solved; }

private:
    void Turn(SDisk& disk);
    bool AllCorrect() const;

    std::vector<SDisk> m_Disks;
    std::string m_TurnSound;
    std::string m_OpenSound;
    bool m_Solved = false;
};

} // namespace game
