/*
 * Runs a swap puzzle as a state machine driven by Update, with one timer shared by its phases. Two
 * clicks in StateWaiting fill m_First and m_Second; then come a short pause, a cross-fade,
 * Exchange and, one Update later, Settle, which either completes the game or returns to waiting.
 * During a fade Update dims the scene's own images while Render draws the incoming pictures, so
 * both must use the same timer and duration. A skip takes its own branch: fade, FinishSkip, pause,
 * completion.
 */
#include "game/minigames/puzzles/MosaicMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 283;
constexpr float kChoicePause = 200.0f;
constexpr float kFadeTime = 500.0f;
constexpr float kSkipFadeTime = 2000.0f;
constexpr float kSkipPause = 500.0f;

const kt::graphics::CImage* PictureOf(const qe::CImageObject* image)
{
    return image ? image->GetImage() : nullptr;
}

} // namespace

CMosaicMinigame::CMosaicMinigame()
{
    SetTaskText(kTaskText);
}

void CMosaicMinigame::Init()
{
    const needs::SSwapArguments arguments = ReadPuzzleArguments(*this, needs::ReadMosaicArguments);
    // The solution must be stored before Bind, which compares RightPart with the part each slot
    // starts with.
    for (size_t n = 0; n < m_Slots.size(); ++n)
        m_Slots[n].RightPart = arguments.Solution[n];
    ReadSwapParameters(*this, "final_parts_order", {{"puzzle_sound", &m_SwapSound}, {"open_book_sound", &m_SolvedSound}});
    Bind();
}

void CMosaicMinigame::Bind()
{
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* parts = scene ? scene->GetGroup("parts") : nullptr;
    qe::CGroupObject* backlights = scene ? scene->GetGroup("backlights") : nullptr;
    // Part n starts in slot n, so a slot is right from the start only if the solution names its
    // own index. Scene names count from 1: index 0 is part_1, backlight_1 and slot_1.
    for (int n = 0; n < kParts; ++n) {
        const std::string number = std::to_string(n + 1);
        SPart& part = m_Parts[static_cast<size_t>(n)];
        SSlot& slot = m_Slots[static_cast<size_t>(n)];
        part.Index = n;
        part.Image = parts ? parts->GetImage(("part_" + number).c_str()) : nullptr;
        part.Backlight = backlights ? backlights->GetImage(("backlight_" + number).c_str()) : nullptr;
        HideObject(part.Backlight);
        slot.Part = &part;
        slot.Right = slot.RightPart == n;
        slot.Area = scene ? scene->GetArea(("slot_" + number).c_str()) : nullptr;
    }
}

qe::CSceneObject* CMosaicMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Parts[0].Image;
}

bool CMosaicMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State != StateWaiting)
        return false;
    for (int n = 0; n < kParts; ++n) {
        SSlot& slot = m_Slots[static_cast<size_t>(n)];
        if (!Accepts(slot.Area, point))
            continue;
        // The state stays StateWaiting after the first choice. Clicking the same slot again
        // matches neither branch, so the choice can't be taken back.
        if (!m_First) {
            m_First = n;
            ShowObject(slot.Part->Backlight);
        } else if (*m_First != n) {
            m_Second = n;
            ShowObject(slot.Part->Backlight);
            m_State = StateChosen;
            // Skipping stays off until Settle has put both parts in order.
            SetSkipEnabled(false);
        }
        break;
    }
    // The scene sees the click as well.
    return false;
}

bool CMosaicMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    return m_State == StateWaiting && ShowHandOver(m_Slots, [](const SSlot& slot) { return slot.Area; }, point);
}

void CMosaicMinigame::Update()
{
    const float delta = static_cast<float>(PuzzleFrameTime());
    // Both choices hold a value from StateChosen through StateSwapped; the dereferences in these
    // cases depend on it.
    switch (m_State) {
    case StateChosen:
        m_Timer += delta;
        if (m_Timer >= kChoicePause) {
            HideObject(m_Slots[static_cast<size_t>(*m_First)].Part->Backlight);
            HideObject(m_Slots[static_cast<size_t>(*m_Second)].Part->Backlight);
            PlaySound(m_SwapSound.c_str());
            m_Timer = 0.0f;
            m_State = StateFading;
        }
        break;
    case StateFading:
        m_Timer += delta;
        // At a timer of 125 the old images stand at opacity 0.75, while Render draws the new
        // pictures at alpha 63.
        Fade(m_Slots[static_cast<size_t>(*m_First)].Part->Image, 1.0f - Fraction(m_Timer, kFadeTime));
        Fade(m_Slots[static_cast<size_t>(*m_Second)].Part->Image, 1.0f - Fraction(m_Timer, kFadeTime));
        if (m_Timer >= kFadeTime)
            Exchange();
        break;
    case StateSwapped:
        Settle();
        break;
    case StateSkipping:
        m_Timer += delta;
        FadeSkip();
        if (m_Timer >= kSkipFadeTime)
            FinishSkip();
        break;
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

void CMosaicMinigame::Exchange()
{
    SSlot& first = m_Slots[static_cast<size_t>(*m_First)];
    SSlot& second = m_Slots[static_cast<size_t>(*m_Second)];
    // Both places are read before anything moves: once the first image has moved, its old place
    // can't be read from it.
    const kt::core::CVector2 firstPlace = PositionOf(first.Part->Image);
    const kt::core::CVector2 secondPlace = PositionOf(second.Part->Image);
    MoveTo(first.Part->Image, secondPlace);
    MoveTo(first.Part->Backlight, secondPlace);
    MoveTo(second.Part->Image, firstPlace);
    MoveTo(second.Part->Backlight, firstPlace);
    // The fade left both images transparent. They become opaque in their new slots, taking over
    // from the pictures Render drew there.
    Fade(first.Part->Image, 1.0f);
    Fade(second.Part->Image, 1.0f);
    // Only the part pointers change hands; area and RightPart belong to the slot. Right is out of
    // date until Settle runs.
    std::swap(first.Part, second.Part);
    m_Timer = 0.0f;
    m_State = StateSwapped;
}

void CMosaicMinigame::Settle()
{
    // Only the two chosen slots have changed, so the other ten keep their earlier result.
    for (int chosen : {*m_First, *m_Second}) {
        SSlot& slot = m_Slots[static_cast<size_t>(chosen)];
        slot.Right = slot.Part->Index == slot.RightPart;
    }
    m_First.reset();
    m_Second.reset();
    m_Timer = 0.0f;
    if (std::all_of(m_Slots.begin(), m_Slots.end(), [](const SSlot& slot) { return slot.Right; })) {
        PlaySound(m_SolvedSound.c_str());
        m_State = StateSolved;
        Complete();
        return;
    }
    m_State = StateWaiting;
    SetSkipEnabled(true);
}

void CMosaicMinigame::Skip()
{
    if (m_State != StateWaiting)
        return;
    // A right slot can already be lit if its part is the open first choice. The flag keeps
    // FadeSkip from starting that backlight again at zero opacity.
    for (SSlot& slot : m_Slots) {
        if (slot.Right && IsShown(slot.Part->Backlight))
            slot.HighlightShown = true;
    }
    m_Timer = 0.0f;
    m_State = StateSkipping;
}

void CMosaicMinigame::FadeSkip()
{
    const float u = Fraction(m_Timer, kSkipFadeTime);
    // Wrong slots lose their part, along with its backlight if lit, and right slots that were dark
    // gain their backlight. The pictures that belong in the wrong slots come from Render.
    for (SSlot& slot : m_Slots) {
        if (!slot.Right) {
            if (IsShown(slot.Part->Backlight))
                Fade(slot.Part->Backlight, 1.0f - u);
            Fade(slot.Part->Image, 1.0f - u);
        } else if (!slot.HighlightShown) {
            ShowFaded(slot.Part->Backlight, u);
        }
    }
}

void CMosaicMinigame::FinishSkip()
{
    m_Timer = 0.0f;
    // All places are read before any part moves, since a part may leave a slot that the loop below
    // has yet to reach.
    std::array<kt::core::CVector2, kParts> places;
    for (int n = 0; n < kParts; ++n)
        places[static_cast<size_t>(n)] = PositionOf(m_Slots[static_cast<size_t>(n)].Part->Image);
    for (int n = 0; n < kParts; ++n) {
        SSlot& slot = m_Slots[static_cast<size_t>(n)];
        // A solution naming no part leaves the slot's part where it is.
        if (slot.RightPart != kNoPart)
            slot.Part = &m_Parts[static_cast<size_t>(slot.RightPart)];
        MoveTo(slot.Part->Image, places[static_cast<size_t>(n)]);
        MoveTo(slot.Part->Backlight, places[static_cast<size_t>(n)]);
        Fade(slot.Part->Image, 1.0f);
        ShowFaded(slot.Part->Backlight, 1.0f);
        slot.Right = true;
    }
    m_State = StateSkipPause;
}

void CMosaicMinigame::Render(kt::graphics::CRenderer& renderer)
{
    // Exchange has not run yet, so each image still marks its own slot, and each picture is drawn
    // at the other's place.
    if (m_State == StateFading) {
        const int alpha = std::min(static_cast<int>(m_Timer * 255.0f / kFadeTime), 255);
        const SPart* first = m_Slots[static_cast<size_t>(*m_First)].Part;
        const SPart* second = m_Slots[static_cast<size_t>(*m_Second)].Part;
        DrawPicture(renderer, PictureOf(first->Image), PositionOf(second->Image), alpha);
        DrawPicture(renderer, PictureOf(second->Image), PositionOf(first->Image), alpha);
    } else if (m_State == StateSkipping) {
        // Halfway, at 1000, alpha is 127. The cap matters on the last frame, when the timer may
        // pass the full time.
        const int alpha = std::min(static_cast<int>(m_Timer * 255.0f / kSkipFadeTime), 255);
        for (const SSlot& slot : m_Slots) {
            // A slot that is already right needs no new picture, and kNoPart is 12, one past the
            // end of m_Parts.
            if (slot.Right || slot.RightPart == kNoPart)
                continue;
            DrawPicture(renderer, PictureOf(m_Parts[static_cast<size_t>(slot.RightPart)].Image),
                        PositionOf(slot.Part->Image), alpha);
        }
    }
}

} // namespace game
