#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/SwitchboardArguments.h"
#include "game/minigames/needs/SwitchboardBoard.h"

#include <array>
#include <optional>
#include <vector>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Nine slots, three coloured levers and three lamps: a selected lever slides to a free
// slot reachable from its own; one that reaches the lamp of its colour stays and lights
// it. Solved when the three lamps are lit.
class CSwitchboardMinigame : public CMinigame {
public:
    static constexpr int kSlotCount = kSwitchboardSlots;
    static constexpr int kColourCount = kSwitchboardColours;
    static constexpr int kNoColour = 3;
    enum EPhase { PhaseIdle, PhaseSelecting, PhaseMoving, PhaseLighting, PhaseSkipFade, PhaseAfterSkip, PhaseDone };

    struct SLever {
        qe::CImageObject* Image = nullptr;
        qe::CImageObject* Glow = nullptr;
        int Colour = kNoColour;
    };
    struct SSlot {
        qe::CAreaObject* Area = nullptr;
        SLever* Lever = nullptr;
        bool Done = false;
        kt::core::CVector2 Position;
        std::vector<int> Reachable; // 0-based
        int TargetColour = kNoColour;
    };
    struct SLamp {
        qe::CImageObject* Image = nullptr;
        int Colour = kNoColour;
        bool Lit = false;
    };

    CSwitchboardMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    void Render(kt::graphics::CRenderer& renderer) override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EPhase GetPhase() const { return m_Phase; }
    const SSlot& GetSlot(int index) const { return m_Slots[static_cast<size_t>(index)]; }
    const SLamp& GetLamp(int index) const { return m_Lamps[static_cast<size_t>(index)]; }
    std::optional<int> GetSelected() const { return m_Selected; }
    // The colour of the lever in the slot, or kNoColour.
    int ColourIn(int slot) const;

private:
    void BindObjects();
    // This parameter and the eight after it, one a slot.
    // A "..._pos" run: where each slot's lever is drawn.
    void ReadPositions(const qe::scripts::SNamePair* first, int count);
    int SlotAt(const kt::core::CPoint& point) const;
    bool Reaches(int from, int to) const;
    void Select(int slot);
    bool StartMove(int destination);
    void UpdateSelecting(int dt);
    void UpdateMoving(int dt);
    void UpdateLighting(int dt);
    void UpdateSkipFade(int dt);
    void Finish();

    EPhase m_Phase = PhaseIdle;
    std::array<SLever, kColourCount> m_Levers;
    std::array<SSlot, kSlotCount> m_Slots;
    std::array<SLamp, kColourCount> m_Lamps;
    qe::CImageObject* m_Track = nullptr;
    qe::CImageObject* m_FadingGlow = nullptr;
    std::optional<int> m_Selected;
    std::optional<int> m_Destination;
    int m_Timer = 0;
    int m_TrackTimer = 0;
    int m_AfterSkipTime = 0;
    int m_SkipFadingTime = 0;
    int m_MovingTime = 0;
    int m_LightFadingTime = 0;
};

} // namespace game
