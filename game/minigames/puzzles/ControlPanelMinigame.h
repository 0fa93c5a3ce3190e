#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/ControlPanelArguments.h"

#include <array>

namespace qe {
class CAreaObject;
class CClipObject;
class CImageObject;
}

namespace game {

// Fourteen terminals, a green and a lilac plug and a lever of three positions: each pull
// of the lever starts a stage in which one plug (green, then lilac) is moved from
// terminal to free terminal until it reaches its winning one. A row of five arrows
// gauges how far the moving plug is from it. The lilac plug home solves it.
class CControlPanelMinigame : public CMinigame {
public:
    static constexpr int kTerminalCount = 14;
    static constexpr int kArrowCount = 5;
    static constexpr float kGaugeRange = 300.0f;
    enum EState { StateLeverReady, StateLeverMoving, StateChoosing, StatePlugMoving, StateSkipping, StateSolved };

    struct STerminal {
        qe::CImageObject* Terminal = nullptr;
        qe::CImageObject* Glow = nullptr;
        qe::CImageObject* Green = nullptr;
        qe::CImageObject* Lilac = nullptr;
        qe::CAreaObject* Area = nullptr;
    };

    CControlPanelMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    // The arrow (0-4) for a distance between the moving plug and its winning terminal.
    static int ArrowFor(float distance);

    EState GetState() const { return m_State; }
    int GetStage() const { return m_Stage; }
    int GetCurrent() const { return m_Current; }
    int GetArrow() const { return m_Arrow; }
    // The winning terminals (0-based) of the green and the lilac plug; -1 when unknown.
    int GetWinning(int plug) const { return m_Winning[static_cast<size_t>(plug)]; }

private:
    qe::CImageObject* Wire(int terminal) const;
    bool IsFree(int terminal) const;
    bool IsValid(int terminal) const { return terminal >= 0 && terminal < kTerminalCount; }
    int StageWinning() const { return m_Stage >= 1 ? m_Winning[static_cast<size_t>(m_Stage - 1)] : -1; }
    int FirstLilacTerminal(int except) const;
    void MoveSparksTo(int terminal);
    void UpdateGauge();
    void CrossfadeArrows(float e);
    void PullLever();
    void MovePlug(int terminal);
    void UpdateLever();
    void UpdatePlug();
    // The running lever or plug move at its end.
    void FinishMove();
    void UpdateSkip();
    void FadeTerminal(int terminal, qe::CImageObject* plug, float opacity);
    STerminal* At(int terminal) { return IsValid(terminal) ? &m_Terminals[static_cast<size_t>(terminal)] : nullptr; }

    qe::CClipObject* m_Sparks = nullptr;
    int m_FadingTime = 0;
    int m_SkipFadingTime = 0;
    std::array<int, 2> m_Winning{{-1, -1}};
    EState m_State = StateLeverReady;
    int m_Timer = 0;
    bool m_GreenPlaced = false;
    std::array<qe::CImageObject*, 3> m_Levers{};
    int m_Stage = 0;
    std::array<STerminal, kTerminalCount> m_Terminals;
    int m_Previous = 0;
    int m_Current = 0;
    std::array<qe::CClipObject*, kArrowCount> m_Arrows{};
    int m_PreviousArrow = 0;
    int m_Arrow = 0;
};

} // namespace game
