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

// Twelve mosaic parts in twelve slots: a part is chosen (it lights up), then any other,
// and the two cross-fade into each other's slot. Solved when every slot holds its part.
class CMosaicMinigame : public CMinigame {
public:
    static constexpr int kParts = 12;
    // The index of a name that is no part.
    static constexpr int kNoPart = kParts;
    enum EState { StateWaiting, StateChosen, StateFading, StateSwapped, StateSkipping, StateSkipPause, StateSolved };

    struct SPart {
        qe::CImageObject* Image = nullptr;
        qe::CImageObject* Backlight = nullptr;
        int Index = kNoPart;
    };
    struct SSlot {
        qe::CAreaObject* Area = nullptr;
        SPart* Part = nullptr;
        bool Right = false;
        int RightPart = kNoPart;
        bool HighlightShown = false;
    };

    CMosaicMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    void Render(kt::graphics::CRenderer& renderer) override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    const SSlot& GetSlot(int slot) const { return m_Slots[static_cast<size_t>(slot)]; }


private:
    void Bind();
    void Exchange();
    void Settle();
    void FadeSkip();
    void FinishSkip();

    std::array<SPart, kParts> m_Parts;
    std::array<SSlot, kParts> m_Slots;
    EState m_State = StateWaiting;
    std::optional<int> m_First;
    std::optional<int> m_Second;
    float m_Timer = 0.0f;
    std::string m_SwapSound;
    std::string m_SolvedSound;
};

} // namespace game
