#pragma once
#include "core/math/Vector2.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/ChessboardArguments.h"

#include <array>
#include <optional>
#include <vector>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Twelve board parts lying loose: a click turns a part a quarter turn, a drag carries
// it on the cursor. A part dropped close to its place with the turns it needs locks in;
// all twelve in solve it. The turns made are saved.
class CChessboardMinigame : public CMinigame {
public:
    static constexpr int kPartCount = 12;
    // A drop this close to the place on both axes counts.
    static constexpr float kSnapDistance = 30.0f;
    enum EState { StateSkipFading, StateSkipWaiting, StateFinished, StatePlaying };

    struct SPart {
        qe::CImageObject* Loose = nullptr;
        qe::CAreaObject* Area = nullptr;
        qe::CImageObject* Board = nullptr;
        qe::CImageObject* Shadow = nullptr;
        qe::CImageObject* Glow = nullptr;
        int TurnsNeeded = 0;
        int TurnsMade = 0; // 0 to 3
        bool Placed = false;
        std::optional<kt::core::CPoint> Press;
        bool Dragging = false;
    };

    CChessboardMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;
    bool OnMouseUp(const kt::core::CPoint& point) override;
    // The turns made of each part, 48 bytes.
    void SaveState(qe::CBinaryWriter& writer) override;
    // Refuses counts outside 0-3; the parts take the loaded turns (area and picture),
    // and a part whose board picture shows is in.
    bool LoadState(qe::CBinaryReader& reader) override;

    EState GetState() const { return m_State; }
    const SPart& GetPart(int index) const { return m_Parts[static_cast<size_t>(index)]; }

private:
    SPart* PressedPart();
    void Turn(SPart& part);
    void Drop(SPart& part, const kt::core::CPoint& point);
    void SetTurns(SPart& part, int turns);
    bool InsideActiveArea(const qe::CAreaObject* area) const;
    void Place(SPart& part);

    EState m_State = StatePlaying;
    std::array<SPart, kPartCount> m_Parts;
    qe::CAreaObject* m_ActiveArea = nullptr;
    int m_SkipWaitingTime = 0;
    int m_SkipFadingTime = 0;
    int m_Timer = 0;
};

} // namespace game
