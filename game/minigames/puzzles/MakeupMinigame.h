#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/SwapArguments.h"

#include <array>
#include <optional>
#include <string>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Nine cards on a 3 x 3 grid: a card and one beside, above or below it slide into each
// other's slot; a slot holding its right card shows its backlight. Solved when all do.
class CMakeupMinigame : public CMinigame {
public:
    static constexpr int kGrid = 3;
    static constexpr int kCards = kGrid * kGrid;
    // The index of a name that is no card.
    static constexpr int kNoCard = kCards;
    enum EState { StateWaiting, StateSwapping, StateSwapped, StateSkipping, StateSkipPause, StateSolved };
    enum EAxis { AxisHorizontal, AxisVertical, AxisNone };

    struct SCard {
        qe::CImageObject* Image = nullptr;
        int Index = kNoCard;
    };
    struct SSlot {
        qe::CAreaObject* Area = nullptr;
        SCard* Card = nullptr;
        qe::CImageObject* Backlight = nullptr;
        bool Right = false;
        kt::core::CVector2 Position;
        int RightCard = kNoCard;
    };

    CMakeupMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    void Render(kt::graphics::CRenderer& renderer) override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    const SSlot& GetSlot(int row, int column) const { return m_Slots[static_cast<size_t>(row * kGrid + column)]; }
    std::optional<int> GetFirstChoice() const { return m_First; }


private:
    void Bind();
    void MoveStep();
    void FinishSwap();
    void FinishSkip();
    void Choose(int slot);

    std::array<SCard, kCards> m_Cards;
    std::array<SSlot, kCards> m_Slots;
    EState m_State = StateWaiting;
    EAxis m_Axis = AxisNone;
    std::optional<int> m_First;
    std::optional<int> m_Second;
    kt::core::CVector2 m_FirstMoving;
    kt::core::CVector2 m_SecondMoving;
    float m_Timer = 0.0f;
    std::string m_Sound;
};

} // namespace game
