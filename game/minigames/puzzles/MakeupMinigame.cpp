/*
 * A grid of cards in which the player swaps neighbours until each slot holds its right card. Slots
 * keep their place, area and backlight, and a swap exchanges just their Card pointers once the
 * pictures have slid across. Choose collects two slots and starts the move, Update drives MoveStep
 * and FinishSwap, and FinishSwap either completes the game or waits for the next click. Skip takes
 * another path: Update fades the wrong cards out while Render draws the right ones in, then
 * FinishSkip puts the real cards in place.
 */
#include "game/minigames/puzzles/MakeupMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 282;
constexpr float kSwapTime = 400.0f;
constexpr float kSkipFadeTime = 2000.0f;
constexpr float kSkipPause = 500.0f;

// "11" .. "33": row and column from 1, in row order.
std::string SlotSuffix(int k)
{
    // For k = 5 in rows of three: 5 / 3 + 1 is 2 and 5 % 3 + 1 is 3, giving "23".
    return std::to_string(k / CMakeupMinigame::kGrid + 1) + std::to_string(k % CMakeupMinigame::kGrid + 1);
}

} // namespace

CMakeupMinigame::CMakeupMinigame()
{
    SetTaskText(kTaskText);
}

void CMakeupMinigame::Init()
{
    const needs::SSwapArguments arguments = ReadPuzzleArguments(*this, needs::ReadMakeupArguments);
    // The solution has to be in the slots before Bind runs, because Bind compares RightCard with
    // the card each slot starts with.
    for (size_t k = 0; k < m_Slots.size(); ++k)
        m_Slots[k].RightCard = arguments.Solution[k];
    ReadSwapParameters(*this, "final_cards_order", {{"move_card_sound", &m_Sound}});
    Bind();
}

// Card k starts in slot k, and the slot takes its position from that card's picture. The pictures
// must therefore stand at their starting places when this runs; later moves are measured from
// these positions.
void CMakeupMinigame::Bind()
{
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* cards = scene ? scene->GetGroup("cards") : nullptr;
    qe::CGroupObject* backlights = scene ? scene->GetGroup("backlights") : nullptr;
    for (int k = 0; k < kCards; ++k) {
        const std::string suffix = SlotSuffix(k);
        SCard& card = m_Cards[static_cast<size_t>(k)];
        SSlot& slot = m_Slots[static_cast<size_t>(k)];
        card.Index = k;
        card.Image = cards ? cards->GetImage(("card_" + suffix).c_str()) : nullptr;
        slot.Position = PositionOf(card.Image);
        slot.Area = scene ? scene->GetArea(("slot_" + suffix).c_str()) : nullptr;
        slot.Backlight = backlights ? backlights->GetImage(("backlight_" + suffix).c_str()) : nullptr;
        slot.Card = &card;
        slot.Right = slot.RightCard == k;
        // Lit exactly when right, as after a swap: a saved game may have hidden it.
        if (slot.Right)
            ShowObject(slot.Backlight);
        else
            HideObject(slot.Backlight);
    }
}

qe::CSceneObject* CMakeupMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Cards[0].Image;
}

bool CMakeupMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State != StateWaiting)
        return false;
    for (int k = 0; k < kCards; ++k) {
        if (Accepts(m_Slots[static_cast<size_t>(k)].Area, point)) {
            Choose(k);
            break;
        }
    }
    // The scene sees the click as well.
    return false;
}

// The first click marks a slot, and a second on a neighbour starts the swap. A second click
// elsewhere makes that slot the new first choice, and one on the same slot changes nothing.
void CMakeupMinigame::Choose(int k)
{
    SSlot& slot = m_Slots[static_cast<size_t>(k)];
    if (m_First && *m_First == k)
        return;
    if (m_First) {
        const int row = k / kGrid;
        const int column = k % kGrid;
        const int firstRow = *m_First / kGrid;
        const int firstColumn = *m_First % kGrid;
        // Rows and columns are compared because indices alone mislead: slots 2 and 3 differ by one
        // but lie in different rows. Slots 4 and 5 share row 1 and give a horizontal move;
        // diagonal slots leave m_Axis at AxisNone.
        if (row == firstRow && std::abs(column - firstColumn) == 1)
            m_Axis = AxisHorizontal;
        else if (column == firstColumn && std::abs(row - firstRow) == 1)
            m_Axis = AxisVertical;
    }
    if (!m_First || m_Axis == AxisNone) {
        m_First = k;
        m_FirstMoving = slot.Position;
        return;
    }
    // Both choices must be set before StateSwapping, since MoveStep and FinishSwap dereference
    // them without a test.
    m_Second = k;
    m_SecondMoving = slot.Position;
    m_State = StateSwapping;
    // Dark while the cards travel; FinishSwap lights them again where the new card is right.
    HideObject(m_Slots[static_cast<size_t>(*m_First)].Backlight);
    HideObject(slot.Backlight);
    PlaySound(m_Sound.c_str());
    SetSkipEnabled(false);
}

bool CMakeupMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    return m_State == StateWaiting && ShowHandOver(m_Slots, [](const SSlot& slot) { return slot.Area; }, point);
}

void CMakeupMinigame::Update()
{
    const float delta = static_cast<float>(PuzzleFrameTime());
    switch (m_State) {
    case StateSwapping:
        m_Timer += delta;
        if (m_Timer >= kSwapTime) {
            // Clamped so that the last MoveStep runs with t at exactly 1 and leaves both pictures
            // on their new slots. The swap itself is recorded on the next Update.
            m_Timer = kSwapTime;
            m_State = StateSwapped;
        }
        MoveStep();
        break;
    case StateSwapped:
        FinishSwap();
        break;
    case StateSkipping: {
        m_Timer += delta;
        const float u = Fraction(m_Timer, kSkipFadeTime);
        for (SSlot& slot : m_Slots) {
            // Cards already right stay as they are; the others fade out while their backlights
            // fade in.
            if (slot.Right)
                continue;
            Fade(slot.Card ? slot.Card->Image : nullptr, 1.0f - u);
            Fade(slot.Backlight, u);
        }
        if (m_Timer >= kSkipFadeTime)
            FinishSkip();
        break;
    }
    case StateSkipPause:
        m_Timer += delta;
        if (m_Timer >= kSkipPause) {
            m_State = StateSolved;
            m_Timer = 0.0f;
            Complete();
        }
        break;
    default:
        break;
    }
}

// Both cards move by the same distance in opposite directions along one axis. With slots at X 100
// and 200 and t at 0.25 they stand at 125 and 175. The other coordinate keeps the value Choose
// stored.
void CMakeupMinigame::MoveStep()
{
    SSlot& first = m_Slots[static_cast<size_t>(*m_First)];
    SSlot& second = m_Slots[static_cast<size_t>(*m_Second)];
    const float t = m_Timer / kSwapTime;
    if (m_Axis == AxisHorizontal) {
        const float distance = second.Position.X - first.Position.X;
        m_FirstMoving.X = first.Position.X + distance * t;
        m_SecondMoving.X = second.Position.X - distance * t;
    } else {
        const float distance = second.Position.Y - first.Position.Y;
        m_FirstMoving.Y = first.Position.Y + distance * t;
        m_SecondMoving.Y = second.Position.Y - distance * t;
    }
    MoveTo(first.Card ? first.Card->Image : nullptr, m_FirstMoving);
    MoveTo(second.Card ? second.Card->Image : nullptr, m_SecondMoving);
}

void CMakeupMinigame::FinishSwap()
{
    SSlot& first = m_Slots[static_cast<size_t>(*m_First)];
    SSlot& second = m_Slots[static_cast<size_t>(*m_Second)];
    // The pictures already stand on each other's slots, so just the pointers are exchanged. Only
    // these two slots can change their Right flag.
    std::swap(first.Card, second.Card);
    for (SSlot* slot : {&first, &second}) {
        slot->Right = slot->Card && slot->Card->Index == slot->RightCard;
        if (slot->Right)
            ShowObject(slot->Backlight);
        else
            HideObject(slot->Backlight);
    }
    // The next Choose relies on a cleared axis, and the next move on a timer at 0.
    m_Axis = AxisNone;
    m_Timer = 0.0f;
    m_First.reset();
    m_Second.reset();
    m_FirstMoving = {};
    m_SecondMoving = {};
    if (std::all_of(m_Slots.begin(), m_Slots.end(), [](const SSlot& slot) { return slot.Right; })) {
        m_State = StateSolved;
        Complete();
        return;
    }
    m_State = StateWaiting;
    SetSkipEnabled(true);
}

void CMakeupMinigame::Skip()
{
    if (m_State == StateSkipping || m_State == StateSkipPause || m_State == StateSolved)
        return;
    m_State = StateSkipping;
    m_Timer = 0.0f;
    m_First.reset();
    m_Second.reset();
    m_Axis = AxisNone;
    // Hidden backlights are shown at zero opacity for Update to fade in; those already lit are
    // left alone.
    for (SSlot& slot : m_Slots) {
        if (slot.Backlight && slot.Backlight->HasStateFlags(qe::CSceneObject::StateHidden))
            ShowFaded(slot.Backlight, 0.0f);
    }
}

// The new state stops Render's copies, so the real pictures must take over here: moved to their
// right slots and brought back to full opacity after the fade.
void CMakeupMinigame::FinishSkip()
{
    m_State = StateSkipPause;
    m_Timer = 0.0f;
    for (SSlot& slot : m_Slots) {
        // A solution naming no card leaves the slot's card where it is.
        if (slot.RightCard != kNoCard) {
            slot.Card = &m_Cards[static_cast<size_t>(slot.RightCard)];
            MoveTo(slot.Card->Image, slot.Position);
        }
        Fade(slot.Card ? slot.Card->Image : nullptr, 1.0f);
        slot.Right = true;
    }
}

// A right card's own picture may still be fading out on another slot, so a second copy is drawn at
// the slot where it belongs.
void CMakeupMinigame::Render(kt::graphics::CRenderer& renderer)
{
    if (m_State != StateSkipping)
        return;
    // At 1000 of the 2000 the product is 127.5, cut to 127; the minimum holds alpha to 255 should
    // the timer run over.
    const int alpha = std::min(static_cast<int>(m_Timer * 255.0f / kSkipFadeTime), 255);
    for (const SSlot& slot : m_Slots) {
        if (slot.Right || slot.RightCard == kNoCard)
            continue;
        const qe::CImageObject* right = m_Cards[static_cast<size_t>(slot.RightCard)].Image;
        DrawPicture(renderer, right ? right->GetImage() : nullptr, slot.Position, alpha);
    }
}

} // namespace game
