/*
 * Holds the coins, the slots and the state of one coin swap. Slots refer to coins by index, so a
 * swap exchanges two numbers and the coin records stay where they are. The selection, the timer
 * and the state are shared by the click handler and the update steps, and outside code can read
 * but not change them.
 */
#pragma once
#include "core/math/Vector2.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/FrontDoorArguments.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qe {
class CAreaObject;
class CImageObject;
namespace scripts {
struct SNamePair;
}
}

namespace game {

// Six coins in six slots of a door: a coin and then a neighbouring slot are chosen and
// the two coins slide past each other. Solved when every slot holds the coin the data
// names for it.
class CFrontDoorMinigame : public CMinigame {
public:
    static constexpr int kSlotCount = 6;
    // One past the last coin index, so a slot left with this target fails the range checks of the
    // skip and is given no new coin.
    static constexpr int kNoCoin = 6;
    enum EState { StateWaiting, StatePause, StateSliding, StateSwapped, StateSkipping, StateSkipped, StateSolved };

    struct SCoin {
        qe::CImageObject* Image = nullptr;
        qe::CImageObject* Lit = nullptr;
        int Id = kNoCoin;
    };
    struct SSlot {
        qe::CAreaObject* Area = nullptr;
        int Coin = 0; // index into the coins
        bool Correct = false;
        // Set once in Init and fixed from then on; coins slide between these points.
        kt::core::CVector2 Position;
        int Target = kNoCoin;
        std::vector<int> Neighbours;
        // Set by Skip and read only during its fade.
        bool Keep = false;
    };

    CFrontDoorMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    void Render(kt::graphics::CRenderer& renderer) override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    const SSlot& GetSlot(int index) const { return m_Slots[static_cast<size_t>(index)]; }
    const SCoin& GetCoin(int index) const { return m_Coins[static_cast<size_t>(index)]; }
    std::optional<int> GetSelected() const { return m_Selected; }

private:
    // Gives the coin now in the slot, so the result for the same slot changes once FinishSwap has
    // run.
    SCoin& CoinOf(int slot) { return m_Coins[static_cast<size_t>(m_Slots[static_cast<size_t>(slot)].Coin)]; }
    void Select(int slot);
    void UpdateSliding(int dt);
    void FinishSwap();
    void UpdateSkipping(int dt);
    void UpdateCorrect(SSlot& slot);
    bool AllCorrect() const;
    void Solve();

    EState m_State = StateWaiting;
    std::array<SCoin, kSlotCount> m_Coins;
    std::array<SSlot, kSlotCount> m_Slots;
    std::optional<int> m_Selected;
    std::optional<int> m_Second;
    kt::core::CVector2 m_PositionA;
    kt::core::CVector2 m_PositionB;
    // Time spent in the current timed state. It has to be back at 0 before the next one starts, or
    // that one would be cut short.
    float m_Timer = 0.0f;
    std::string m_MoveSound;
    std::string m_DoorSound;
};

} // namespace game
