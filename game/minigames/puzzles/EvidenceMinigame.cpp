/*
 * Runs a matching puzzle as a small state machine in which clicks start moves and Update finishes
 * them. Choosing a spot, then a piece, sets the fading pictures and the target; FadeStep carries
 * the loupe there over the fade time, and the End methods pick the next waiting state. A piece
 * with the spot's own index is marked found and fades away, after which the next spot can be
 * chosen or the puzzle completes. All timed states share m_Elapsed, so each must leave it at zero
 * for the next one.
 */
#include "game/minigames/puzzles/EvidenceMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/world/Scene.h"

#include <string>

namespace game {

namespace {

constexpr int kTaskText = 1092;

qe::CImageObject* ImageOf(const qe::CGroupObject* group, const char* name)
{
    return group ? group->GetImage(name) : nullptr;
}

} // namespace

CEvidenceMinigame::CEvidenceMinigame()
{
    SetTaskText(kTaskText);
}

void CEvidenceMinigame::Init()
{
    if (const qe::CScene* scene = GetScene()) {
        m_Loupe = scene->GetImage("loupe");
        const qe::CGroupObject* spotCloseUps = scene->GetGroup("loupe_original");
        const qe::CGroupObject* pieceCloseUps = scene->GetGroup("loupe_evidence");
        const qe::CGroupObject* pieces = scene->GetGroup("evidence");
        const qe::CGroupObject* spots = scene->GetGroup("areas_original");
        const qe::CGroupObject* glows = scene->GetGroup("glows");
        for (int i = 0; i < kItemCount; ++i) {
            // The same number names an item's picture in every group, "1" to "15" for indices 0 to
            // 14. This is what lets EndToPiece recognise a match by comparing indices alone.
            const std::string name = std::to_string(i + 1);
            SItem& item = Item(i);
            item.SpotCloseUp = ImageOf(spotCloseUps, name.c_str());
            item.PieceCloseUp = ImageOf(pieceCloseUps, name.c_str());
            item.Piece = ImageOf(pieces, name.c_str());
            item.Glow = ImageOf(glows, name.c_str());
            item.Spot = spots ? spots->GetArea(name.c_str()) : nullptr;
            HideObject(item.SpotCloseUp);
            HideObject(item.PieceCloseUp);
            ShowObject(item.Piece);
            HideObject(item.Glow);
        }
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        // Without "fading_time" the fade time stays 0, and each move then ends in the first Update
        // after it starts.
        if (!ReadIntParameters(*this, *parameter, {{"fading_time", &m_FadeTime}}))
            ReadSkipParameter(parameter->Name.GetText(), parameter->Value.GetText());
    }
}

qe::CSceneObject* CEvidenceMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Loupe;
}

// Found items are passed over, so a matched spot cannot be chosen again; where areas overlap, the
// lowest index wins.
int CEvidenceMinigame::SpotAt(const kt::core::CPoint& point) const
{
    for (int i = 0; i < kItemCount; ++i) {
        const SItem& item = m_Items[static_cast<size_t>(i)];
        if (!item.Found && Accepts(item.Spot, point))
            return i;
    }
    return -1;
}

int CEvidenceMinigame::PieceAt(const kt::core::CPoint& point) const
{
    for (int i = 0; i < kItemCount; ++i) {
        const SItem& item = m_Items[static_cast<size_t>(i)];
        if (!item.Found && Accepts(item.Piece, point))
            return i;
    }
    return -1;
}

bool CEvidenceMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    // Clicks count only in the two waiting states. During a fade they fall through to the end,
    // which keeps the chosen items and the fading pictures unchanged until the move is over.
    if (m_State == StateWaitSpot && m_ChosenSpot < 0) {
        const int item = SpotAt(point);
        if (item < 0)
            return false;
        ChooseSpot(item);
        return true;
    }
    if (m_State == StateWaitPiece) {
        const int item = PieceAt(point);
        // The piece the loupe already shows takes no second click.
        if (item < 0 || item == m_ChosenPiece)
            return false;
        ChoosePiece(item);
        return true;
    }
    return false;
}

bool CEvidenceMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    int item = -1;
    if (m_State == StateWaitSpot && m_ChosenSpot < 0)
        item = SpotAt(point);
    else if (m_State == StateWaitPiece && m_ChosenSpot >= 0)
        item = PieceAt(point);
    // While a spot is awaited m_ChosenPiece is -1, so the second test matters only for pieces,
    // where it denies the hand cursor to the one a click would ignore.
    if (item < 0 || item == m_ChosenPiece)
        return false;
    ShowHandCursor();
    return true;
}

// Starts the move to a spot. No close-up fades out here: m_FadingOut is null at the start and
// EndToPiece clears it after each match, so only the loupe itself goes dark.
void CEvidenceMinigame::ChooseSpot(int item)
{
    SItem& spot = Item(item);
    ShowFaded(spot.Glow, 0.0f);
    m_FadingIn = spot.SpotCloseUp;
    ShowFaded(m_FadingIn, 0.0f);
    m_State = StateToSpot;
    m_ChosenSpot = item;
    m_Target = PositionOf(spot.Spot);
    SetSkipEnabled(false);
}

void CEvidenceMinigame::ChoosePiece(int item)
{
    // The first piece tried replaces the spot's close-up, each later one that of the piece before
    // it. This must be read before m_ChosenPiece takes the new item.
    m_FadingOut = m_ChosenPiece >= 0 ? Item(m_ChosenPiece).PieceCloseUp : Item(m_ChosenSpot).SpotCloseUp;
    m_FadingIn = Item(item).PieceCloseUp;
    ShowFaded(m_FadingIn, 0.0f);
    m_State = StateToPiece;
    m_ChosenPiece = item;
    m_Target = PositionOf(Item(item).Piece);
    SetSkipEnabled(false);
}

// The loupe fades out over the first half of the fade time, with the glow of a spot being
// chosen coming up; then it jumps to the target and fades in with its new close-up.
void CEvidenceMinigame::FadeStep()
{
    // With a fade time of 600, half is 300: at 150 the loupe is at opacity 0.5 on its way out, and
    // at 450 it is at 0.5 again, now at the target and on its way in.
    const float half = static_cast<float>(m_FadeTime) / 2.0f;
    if (m_Elapsed < m_FadeTime / 2) {
        const float t = Fraction(static_cast<float>(m_Elapsed), half);
        if (m_State == StateToSpot)
            Fade(Item(m_ChosenSpot).Glow, t);
        Fade(m_FadingOut, 1.0f - t);
        Fade(m_Loupe, 1.0f - t);
        return;
    }
    // The glow is fully lit from the half way point on, whether the fade time has no
    // first half or a frame stepped over its end.
    if (m_State == StateToSpot)
        Fade(Item(m_ChosenSpot).Glow, 1.0f);
    const float t = Fraction(static_cast<float>(m_Elapsed) - half, half);
    MoveTo(m_Loupe, m_Target);
    MoveTo(m_FadingIn, m_Target);
    Fade(m_FadingIn, t);
    Fade(m_Loupe, t);
}

void CEvidenceMinigame::Update()
{
    // Time does not run in the waiting states, so m_Elapsed is still zero when a click or a skip
    // leaves one of them.
    if (m_State == StateWaitSpot || m_State == StateWaitPiece || m_State == StateSolved)
        return;
    m_Elapsed += PuzzleFrameTime();
    switch (m_State) {
    case StateToSpot:
        FadeStep();
        if (m_Elapsed >= m_FadeTime)
            EndToSpot();
        break;
    case StateToPiece:
        FadeStep();
        if (m_Elapsed >= m_FadeTime)
            EndToPiece();
        break;
    case StateMatched:
        UpdateMatched();
        break;
    case StateSkipping:
        UpdateSkipping();
        break;
    default:
        break;
    }
}

void CEvidenceMinigame::EndToSpot()
{
    m_Target = {};
    m_Elapsed = 0;
    SetSkipEnabled(true);
    m_State = StateWaitPiece;
}

void CEvidenceMinigame::EndToPiece()
{
    m_Elapsed = 0;
    HideObject(m_FadingOut);
    // For example, spot 4 with piece 7 waits for another piece; a click on piece 4 then brings the
    // loupe there and matches.
    if (m_ChosenPiece != m_ChosenSpot) {
        // A wrong piece: the spot stays chosen, the loupe on that piece.
        SetSkipEnabled(true);
        m_State = StateWaitPiece;
        return;
    }
    Item(m_ChosenPiece).Found = true;
    m_FadingIn = nullptr;
    m_FadingOut = nullptr;
    // The spot is released now, but m_ChosenPiece is kept because UpdateMatched still needs it to
    // know which piece to fade.
    m_ChosenSpot = -1;
    m_State = StateMatched;
}

void CEvidenceMinigame::UpdateMatched()
{
    SItem& piece = Item(m_ChosenPiece);
    // Runs from 1 down to 0, taking the piece and its close-up away together. The spot's glow is
    // not touched and stays lit as the mark of a matched item.
    const float t = 1.0f - Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_FadeTime));
    Fade(piece.PieceCloseUp, t);
    Fade(piece.Piece, t);
    if (m_Elapsed < m_FadeTime)
        return;
    m_Elapsed = 0;
    HideObject(piece.PieceCloseUp);
    HideObject(piece.Piece);
    // Cleared only after the last use of the piece; left set, it would make OnMouseMove ignore the
    // spot with the same index.
    m_ChosenPiece = -1;
    if (AllFound()) {
        m_State = StateSolved;
        Complete();
        return;
    }
    SetSkipEnabled(true);
    m_State = StateWaitSpot;
}

void CEvidenceMinigame::UpdateSkipping()
{
    const float t = Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_FadeTime));
    // Items already found have their glow lit and their piece hidden, so only the rest are brought
    // to that same look. Found stays false for them: the skip completes by time, without asking
    // AllFound.
    for (SItem& item : m_Items) {
        if (item.Found)
            continue;
        Fade(item.Glow, t);
        Fade(item.Piece, 1.0f - t);
        Fade(item.PieceCloseUp, 1.0f - t);
        Fade(item.SpotCloseUp, 1.0f - t);
    }
    if (m_Elapsed >= m_FadeTime) {
        m_Elapsed = 0;
        m_State = StateSolved;
        Complete();
    }
}

bool CEvidenceMinigame::AllFound() const
{
    for (const SItem& item : m_Items) {
        if (!item.Found)
            return false;
    }
    return true;
}

// Only starts the fade that UpdateSkipping carries out; a second call, or one after the solution,
// does nothing. ChooseSpot and ChoosePiece disable skipping until their moves, and the fading of a
// matched piece, are over.
void CEvidenceMinigame::Skip()
{
    if (m_State == StateSkipping || m_State == StateSolved)
        return;
    m_State = StateSkipping;
    for (SItem& item : m_Items) {
        // A spot already chosen has its glow lit; it goes back to 0 here and comes up again with
        // the others.
        if (!item.Found)
            ShowFaded(item.Glow, 0.0f);
    }
}

} // namespace game
