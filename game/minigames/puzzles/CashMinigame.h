#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/CashArguments.h"

#include <array>
#include <string>

namespace qe {
class CAreaObject;
class CClipObject;
class CImageObject;
}

namespace game {

// A cash register of ten number keys: each press sinks a key and shows its digit; once
// as many keys are down as the winning combination has digits, a match plays the
// winning clip and solves it, a mismatch raises every key again.
class CCashMinigame : public CMinigame {
public:
    enum EState { StateWaiting, StateKeyDown, StateKeysUp, StateSkipping, StateSolved };

    struct SKey {
        qe::CImageObject* Up = nullptr;
        qe::CImageObject* Down = nullptr;
        qe::CImageObject* Digit = nullptr;
        qe::CAreaObject* Area = nullptr;
        qe::CClipObject* HoverClip = nullptr;
        bool Hovered = false;
        bool Pressed = false;
    };

    CCashMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    const std::string& GetEntered() const { return m_Entered; }
    const std::string& GetCombination() const { return m_Combination; }
    const SKey& GetKey(int digit) const { return m_Keys[static_cast<size_t>(digit)]; }

private:
    void UpdateKeyDown(float t, bool ended);
    void UpdateKeysUp(float t, bool ended);
    void UpdateSkipping(float t, bool ended);
    void Win();
    bool InCombination(int digit) const;

    std::string m_Combination;
    int m_FadingTime = 0;
    qe::CClipObject* m_WinClip = nullptr;
    EState m_State = StateWaiting;
    int m_Timer = 0;
    std::string m_Entered;
    std::array<SKey, 10> m_Keys;
};

} // namespace game
