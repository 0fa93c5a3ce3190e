#pragma once
#include "core/math/Vector2.h"
#include "game/minigames/Minigame.h"

#include <array>

namespace qe {
class CAreaObject;
class CImageObject;
}

namespace game {

// Fifteen spots on a reference picture, each matched with its piece of evidence: a click
// on a spot brings the loupe over it, showing it magnified; clicks on pieces bring the
// loupe over each; the spot's own piece fades away. All fifteen matched solve it.
class CEvidenceMinigame : public CMinigame {
public:
    static constexpr int kItemCount = 15;
    enum EState { StateWaitSpot, StateToSpot, StateWaitPiece, StateToPiece, StateMatched, StateSkipping, StateSolved };

    struct SItem {
        qe::CImageObject* SpotCloseUp = nullptr;
        qe::CImageObject* PieceCloseUp = nullptr;
        qe::CImageObject* Piece = nullptr;
        qe::CAreaObject* Spot = nullptr;
        qe::CImageObject* Glow = nullptr;
        bool Found = false;
    };

    CEvidenceMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EState GetState() const { return m_State; }
    const SItem& GetItem(int item) const { return m_Items[static_cast<size_t>(item)]; }
    // The items (0-based) the loupe is on; -1 for none.
    int GetChosenSpot() const { return m_ChosenSpot; }
    int GetChosenPiece() const { return m_ChosenPiece; }

private:
    int SpotAt(const kt::core::CPoint& point) const;
    int PieceAt(const kt::core::CPoint& point) const;
    void ChooseSpot(int item);
    void ChoosePiece(int item);
    void FadeStep();
    void EndToSpot();
    void EndToPiece();
    void UpdateMatched();
    void UpdateSkipping();
    bool AllFound() const;
    SItem& Item(int item) { return m_Items[static_cast<size_t>(item)]; }

    std::array<SItem, kItemCount> m_Items;
    qe::CImageObject* m_Loupe = nullptr;
    int m_ChosenSpot = -1;
    int m_ChosenPiece = -1;
    qe::CImageObject* m_FadingOut = nullptr;
    qe::CImageObject* m_FadingIn = nullptr;
    kt::core::CVector2 m_Target;
    int m_FadeTime = 0;
    EState m_State = StateWaitSpot;
    int m_Elapsed = 0;
};

} // namespace game
