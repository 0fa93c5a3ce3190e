#pragma once
#include "core/math/Vector2.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/CircusOfficeArguments.h"

#include <array>
#include <vector>

namespace qe {
class CAreaObject;
class CImageObject;
class CVideoObject;
namespace scripts {
struct SNamePair;
}
}

namespace game {

// A shell game of three thimbles: the ball starts under the middle one, a video covers
// it and random shuffle videos swap neighbouring thimbles; the player picks the thimble
// that hides it. Each right guess lights a check mark; enough of them solve it.
class CCircusOfficeMinigame : public CMinigame {
public:
    static constexpr int kSlotCount = 3;
    // Every turn starts with the ball under the middle thimble.
    static constexpr int kHomeSlot = 1;
    enum EState { StateReady, StateCovering, StateShuffling, StateGuessing, StateOpening, StateReturning, StateSolved };

    struct SSlot {
        qe::CAreaObject* Area = nullptr;
        qe::CVideoObject* Open = nullptr;
        qe::CImageObject* Thimble = nullptr;
        kt::core::CVector2 Ball;
        bool HasBall = false;
    };

    CCircusOfficeMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    // The slot (0-2) whose thimble hides the ball.
    int GetBallSlot() const;
    const SSlot& GetSlot(int slot) const { return m_Slots[static_cast<size_t>(slot)]; }
    int GetCorrectGuesses() const { return m_Correct; }
    int GetGuessesNeeded() const { return m_GuessesNeeded; }

private:
    void ReadBallPositions(const qe::scripts::SNamePair* first);
    void BindObjects();
    void Cover();
    void Shuffle();
    void EndShuffling();
    void Pick(int slot);
    void EndOpening();
    void StartReturn();
    void UpdateShuffling();
    void UpdateOpening();
    void UpdateReturn();
    void ShowReturn(float t);
    qe::CImageObject* CheckMark(int index) const;
    bool IsChosenWithBall() const { return m_Chosen >= 0 && m_Slots[static_cast<size_t>(m_Chosen)].HasBall; }

    EState m_State = StateReady;
    std::array<SSlot, kSlotCount> m_Slots;
    int m_Chosen = -1;
    qe::CImageObject* m_Ball = nullptr;
    qe::CImageObject* m_ThimblesDown = nullptr;
    qe::CVideoObject* m_Cover = nullptr;
    std::array<qe::CVideoObject*, 2> m_ShuffleVideos{};
    int m_Shuffle = -1;
    int m_GuessesNeeded = 0;
    int m_ShufflesPerTurn = 0;
    int m_Correct = 0;
    int m_ShufflesDone = 0;
    std::vector<qe::CImageObject*> m_CheckMarks;
    int m_FadingTime = 0;
    int m_FadeElapsed = 0;
    bool m_Returning = false;
};

} // namespace game
