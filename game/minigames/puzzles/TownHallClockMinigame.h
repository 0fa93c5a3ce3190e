#pragma once
#include "game/minigames/Minigame.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qe {
class CImageObject;
}

namespace game {

// A clock face of twelve doors, each held by a catch: a click turns a catch away, a click
// opens a released door (a third open door closes the oldest), and a click on the open
// door under a hand steps the hand an hour toward the other open door. Solved once the
// small and then the big hand stand at their hours. The doors show in the same state in
// a parent scene of the level.
class CTownHallClockMinigame : public CMinigame {
public:
    static constexpr int kDoorCount = 12;
    static constexpr int kMostOpenDoors = 2;
    enum EPhase { PhaseIdle, PhaseStepNext, PhaseStepPrevious, PhaseDone, PhaseSkipTurn, PhaseAfterSkip };

    struct SDoor {
        bool Latched = true;
        bool Open = false;
        qe::CImageObject* Catch = nullptr;
        qe::CImageObject* OpenPicture = nullptr;
        qe::CImageObject* ClosedPicture = nullptr;
        qe::CImageObject* ParentOpenPicture = nullptr;   // none without a parent scene
        qe::CImageObject* ParentClosedPicture = nullptr;
        std::optional<int> FadeTimer;
    };
    struct SHand {
        qe::CImageObject* Image = nullptr;
        int Position = 0; // 0-based door
        int WinningPosition = 0;
        std::optional<int> MoveTimer;
        float StartAngle = 0.0f;
    };

    CTownHallClockMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const SDoor& GetDoor(int index) const { return m_Doors[static_cast<size_t>(index)]; }
    const SHand& GetSmallHand() const { return m_Small; }
    const SHand& GetBigHand() const { return m_Big; }
    EPhase GetPhase() const { return m_Phase; }
    // Indices of the open doors, oldest first.
    std::vector<int> GetOpenDoors() const;

private:
    void ReadParameters();
    void BindDoors();
    void OpenDoor(SDoor& door);
    // The phase of a step that a click on this open door starts for the hand, or idle.
    EPhase StepFor(const SHand& hand, int door) const;
    bool StartStep(int door);
    bool CanStep(int door) const;
    void UpdateFades(int dt);
    void UpdateStep(int dt);
    void UpdateSkipTurn(int dt);
    void Finish();

    int m_FadingTime = 0;
    int m_ArrowRotatingTime = 0;
    int m_SkipRotatingTime = 0;
    int m_AfterSkipTime = 0;
    std::string m_ParentScene;
    EPhase m_Phase = PhaseIdle;
    int m_Timer = 0;
    std::array<SDoor, kDoorCount> m_Doors;
    std::vector<SDoor*> m_OpenDoors;
    SHand m_Small;
    SHand m_Big;
};

} // namespace game
