#pragma once
#include "game/minigames/Minigame.h"

#include <array>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Six triangles in a ring, three cards in the corners of each, neighbours sharing a
// corner card. A click turns a triangle's cards one corner onwards: each slides out,
// swings about the next corner and slides into the next slot. Solved when every shared
// corner holds the card named after the triangles meeting there.
class CGypsyWagonMinigame : public CMinigame {
public:
    static constexpr int kCards = 12;
    static constexpr int kTriangles = 6;
    // No card (an empty slot).
    static constexpr int kNoCard = kCards;
    enum EState {
        StateIdle = 0,
        StateSlideOut = 1,
        StateSwing = 2,
        StateSlideIn = 3,
        StateSkipFadeIn = 4,
        StateSkipFadeOut = 5,
        StateSkipPause = 6,
        StateSolved = 7
    };

    struct SCard {
        qe::CImageObject* Image = nullptr;
        int Index = kNoCard;
        float BaseAngle = 0.0f;
    };
    struct STriangle {
        std::array<kt::core::CVector2, 3> InnerTurn;
        std::array<kt::core::CVector2, 3> OuterTurn;
        std::array<kt::core::CVector2, 3> Corners;
        std::array<kt::core::CVector2, 3> Slots;
        // Edge k runs from corner k to corner k + 1: its direction, flat below 3 pixels of rise.
        std::array<kt::core::CVector2, 3> Edges;
        std::array<SCard*, 3> Cards{};
        qe::CAreaObject* Area = nullptr;
        bool HasCorners = false;
        int Index = 0;
        int TargetCard = kNoCard;
        int TargetSlot = 0;
        int PrevSharedCard = kNoCard;
        int PrevSharedSlot = 0;
        float TargetAngle = 0.0f;
        kt::core::CVector2 TargetPosition;
    };

    CGypsyWagonMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    const STriangle& GetTriangle(int index) const { return m_Triangles[static_cast<size_t>(index)]; }

private:
    void BindTriangle(int index);
    void ReadCards(STriangle& triangle, const char* value);
    void FindTurningPoints(STriangle& triangle);
    void UpdateTurn(int delta);
    void EndTurn();
    void UpdateSkip(int delta);
    static int CardIndex(const SCard* card) { return card ? card->Index : kNoCard; }

    std::array<SCard, kCards> m_Cards;
    std::array<STriangle, kTriangles> m_Triangles;
    int m_MovingTime = 0;
    int m_RotatingTime = 0;
    int m_SkipFadingTime = 0;
    int m_AfterSkipTime = 0;
    EState m_State = StateIdle;
    int m_Elapsed = 0;
    STriangle* m_Selected = nullptr;
};

} // namespace game
