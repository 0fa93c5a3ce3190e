#pragma once
#include "game/minigames/Minigame.h"

#include <array>
#include <optional>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Nine stones dragged onto their places in a skeleton: a stone dropped within 30 pixels
// of its place fades into the finished picture; elsewhere in the working area it stays
// where it was dropped, and a drop that leaves part of it outside puts it back.
class CSkeletonMinigame : public CMinigame {
public:
    static constexpr int kPartCount = 9;
    static constexpr float kPlaceDistance = 30.0f;
    enum EPhase { PhaseSkipFade, PhaseSkipWait, PhasePlaying };

    struct SPart {
        qe::CImageObject* Stone = nullptr;
        // The stone's outline; it moves with the stone by this offset from where the data
        // put it.
        qe::CAreaObject* StoneArea = nullptr;
        kt::core::CVector2 StoneAreaOffset;
        qe::CImageObject* Finished = nullptr;
        qe::CAreaObject* Place = nullptr;
        bool Placed = false;
        std::optional<int> FadeTimer;
    };

    CSkeletonMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;
    bool OnMouseUp(const kt::core::CPoint& point) override;

    const SPart& GetPart(int index) const { return m_Parts[static_cast<size_t>(index)]; }
    EPhase GetPhase() const { return m_Phase; }
    bool IsDragging() const { return m_Dragged != nullptr; }

private:
    // The stone area's points follow the stone; false when one of them leaves the
    // working area.
    bool CentreStoneArea(SPart& part);
    void MoveStone(SPart& part, const kt::core::CVector2& position);
    void EndDrag();
    void FinishOnce();

    EPhase m_Phase = PhasePlaying;
    int m_SkipWaitingTime = 0;
    int m_FadingTime = 0;
    int m_SkipTimer = 0;
    qe::CAreaObject* m_WorkingArea = nullptr;
    std::array<SPart, kPartCount> m_Parts;
    SPart* m_Dragged = nullptr;
    kt::core::CPoint m_PressPoint;
    kt::core::CVector2 m_PickUpPosition;
    bool m_Done = false;
};

} // namespace game
