/*
 * Turns triangles of three cards by a third of a turn and checks that the right card lies between
 * each triangle and the next. Init binds the areas, reads the cards and then derives turning
 * points and targets, in that order, since the later steps use the earlier results. A click
 * selects a triangle, Update drives it through slide out, swing and slide in, and EndTurn hands
 * the shared cards to both neighbours. Skip takes its own path of fade out, fade in and pause.
 * m_State decides which path runs, and both use m_Elapsed, which restarts at 0 with each phase.
 */
#include "game/minigames/puzzles/GypsyWagonMinigame.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace game {

namespace {

constexpr int kTaskText = 534;
const char* const kTurnSound = "minigame_mosaic_puzzle";
// A third of a full turn in radians, the angle a card swings about a corner. Three turns of one
// triangle bring a card back to its first angle.
constexpr float kSwing = 2.0943952f;
constexpr float kFullTurn = 6.2831855f;
// Below this rise an edge counts as flat.
constexpr float kFlatRise = 3.0f;

// The order carries meaning: card i of the first six is the one that solves triangle i, lying
// between it and the next. Queen of clubs, at 0, belongs between clubs (0) and queen (1). Moving a
// name among these changes the solution.
const char* const kCardNames[CGypsyWagonMinigame::kCards] = {
    "queen_of_clubs",    "queen_of_spades",  "king_of_spades",   "king_of_hearts", "jack_of_hearts", "jack_of_clubs",
    "queen_of_diamonds", "king_of_diamonds", "jack_of_diamonds", "ace_of_hearts",  "ace_of_spades",  "ace_of_clubs",
};

struct STriangleData {
    const char* Name;
    int TargetSlot;
    int PrevSharedSlot;
};
// Neighbouring entries share a card: the TargetSlot of one is the same place as the PrevSharedSlot
// of the next, and the last entry joins up with the first. Slot 1 of clubs is slot 0 of queen, and
// slot 2 of clubs is slot 1 of jack.
const STriangleData kTriangleData[CGypsyWagonMinigame::kTriangles] = {
    {"clubs", 1, 2}, {"queen", 2, 0}, {"spades", 2, 0}, {"king", 0, 1}, {"hearts", 0, 1}, {"jack", 1, 2},
};

// The foot of the perpendicular from the point to the line through origin along direction.
kt::core::CVector2 Foot(const kt::core::CVector2& point, const kt::core::CVector2& origin,
                       const kt::core::CVector2& direction)
{
    // This is the squared length, so along comes out as a multiple of direction without a square
    // root. For the point (3,4), the origin (0,0) and the direction (2,0) it is 4, along is 1.5
    // and the foot is (3,0).
    const float length = direction.X * direction.X + direction.Y * direction.Y;
    // A direction of no length is taken as level, which also avoids dividing by zero.
    if (length == 0.0f)
        return {point.X, origin.Y};
    const float along = ((point.X - origin.X) * direction.X + (point.Y - origin.Y) * direction.Y) / length;
    return {origin.X + direction.X * along, origin.Y + direction.Y * along};
}

kt::core::CVector2 Lerp(const kt::core::CVector2& from, const kt::core::CVector2& to, float t)
{
    return {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t};
}

void Place(const CGypsyWagonMinigame::SCard* card, const kt::core::CVector2& position)
{
    MoveTo(card ? card->Image : nullptr, position);
}

} // namespace

CGypsyWagonMinigame::CGypsyWagonMinigame()
{
    SetTaskText(kTaskText);
}

void CGypsyWagonMinigame::Init()
{
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* cards = scene ? scene->GetGroup("cards") : nullptr;
    for (int i = 0; i < kCards; ++i) {
        SCard& card = m_Cards[static_cast<size_t>(i)];
        card.Image = cards ? cards->GetImage(kCardNames[i]) : nullptr;
        card.Index = i;
        card.BaseAngle = card.Image ? card.Image->GetAngle() : 0.0f;
    }
    // Has to run before the parameters are read, because the loop below finds a triangle's name
    // through the Index set here.
    for (int i = 0; i < kTriangles; ++i)
        BindTriangle(i);
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "cards_moving_time") == 0) {
            ReadIntParameter(value, m_MovingTime, name, GetMinigameName());
        } else if (std::strcmp(name, "cards_rotating_time") == 0) {
            ReadIntParameter(value, m_RotatingTime, name, GetMinigameName());
        } else if (std::strcmp(name, "skip_fading_time") == 0) {
            ReadIntParameter(value, m_SkipFadingTime, name, GetMinigameName());
        } else if (std::strcmp(name, "after_skip_time") == 0) {
            ReadIntParameter(value, m_AfterSkipTime, name, GetMinigameName());
        } else if (!ReadSkipParameter(name, value)) {
            for (STriangle& triangle : m_Triangles) {
                if (std::string(kTriangleData[triangle.Index].Name) + "_cards" == name)
                    ReadCards(triangle, value);
            }
        }
    }
    // Runs after all parameters, whatever their order, because turning points and targets need the
    // slots and cards that ReadCards fills in.
    for (STriangle& triangle : m_Triangles) {
        FindTurningPoints(triangle);
        const STriangleData& data = kTriangleData[triangle.Index];
        triangle.TargetSlot = data.TargetSlot;
        triangle.PrevSharedSlot = data.PrevSharedSlot;
        triangle.TargetCard = CardIndex(triangle.Cards[static_cast<size_t>(data.TargetSlot)]);
        triangle.PrevSharedCard = CardIndex(triangle.Cards[static_cast<size_t>(data.PrevSharedSlot)]);
        const SCard* target = triangle.Cards[static_cast<size_t>(data.TargetSlot)];
        // Angle and place of the target slot are noted before anything moves; skipping later puts
        // the right card there with them.
        triangle.TargetAngle = target && target->Image ? target->Image->GetAngle() : 0.0f;
        triangle.TargetPosition = triangle.Slots[static_cast<size_t>(data.TargetSlot)];
    }
}

void CGypsyWagonMinigame::BindTriangle(int index)
{
    STriangle& triangle = m_Triangles[static_cast<size_t>(index)];
    // Set before the early return below, so a triangle without a usable area still has a valid
    // Index for Init to work with.
    triangle.Index = index;
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* areas = scene ? scene->GetGroup("areas") : nullptr;
    const std::string name = std::string("area_") + kTriangleData[index].Name;
    triangle.Area = areas ? areas->GetArea(name.c_str()) : nullptr;
    const int points = triangle.Area ? triangle.Area->GetPointCount() : 0;
    triangle.HasCorners = points >= 3;
    if (!triangle.HasCorners) {
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                         "mini-game '%s': area '%s' has %d points, a triangle needs 3; it does not turn",
                                         GetMinigameName(), name.c_str(), points);
        return;
    }
    const qe::SQuestPoint* corners = triangle.Area->GetPoints();
    for (size_t k = 0; k < 3; ++k)
        triangle.Corners[k] = {corners[k].X, corners[k].Y};
    // Edge k runs from corner k to the next one round, and edge 2 closes the triangle back to
    // corner 0.
    for (size_t k = 0; k < 3; ++k) {
        const kt::core::CVector2& from = triangle.Corners[k];
        const kt::core::CVector2& to = triangle.Corners[(k + 1) % 3];
        const float rise = to.Y - from.Y;
        // An upright edge keeps its direction instead of dividing by its run of 0.
        triangle.Edges[k] = std::fabs(rise) >= kFlatRise ? kt::core::CVector2(to.X - from.X, rise)
                                                         : kt::core::CVector2(1.0f, 0.0f);
    }
}

void CGypsyWagonMinigame::ReadCards(STriangle& triangle, const char* value)
{
    const std::vector<std::string> tokens = SplitText(value, " ");
    if (tokens.size() != 3)
        kt::core::CLog::Instance().Print("minigame", kt::core::LogWarning,
                                         "mini-game '%s': %s_cards names %d cards for 3 slots", GetMinigameName(),
                                         kTriangleData[triangle.Index].Name, static_cast<int>(tokens.size()));
    for (size_t slot = 0; slot < 3 && slot < tokens.size(); ++slot) {
        // The token is a std::string, so this compares the text and not the pointers. An unknown
        // name leaves its slot without a card, while the names after it keep their own slots.
        const char* const* found = std::find(std::begin(kCardNames), std::end(kCardNames), tokens[slot]);
        if (found == std::end(kCardNames))
            continue;
        SCard& card = m_Cards[static_cast<size_t>(found - std::begin(kCardNames))];
        triangle.Cards[slot] = &card;
        // A slot is wherever its card lies in the scene at the start. A card named by two
        // triangles therefore gives both the same point.
        if (card.Image)
            triangle.Slots[slot] = card.Image->GetPosition();
    }
}

// For each corner s, finds where cards start and end their swing about it. InnerTurn is the foot
// of the corner on the line through the slot before it, parallel to the edge leading to the
// corner; OuterTurn is the same for the slot and edge after it. For s = 0 the slot before is r =
// 2. UpdateTurn slides cards along these lines, so they stay parallel to the edges.
void CGypsyWagonMinigame::FindTurningPoints(STriangle& triangle)
{
    for (size_t s = 0; s < 3; ++s) {
        const size_t r = (s + 2) % 3;
        triangle.InnerTurn[s] = Foot(triangle.Corners[s], triangle.Slots[r], triangle.Edges[r]);
        triangle.OuterTurn[s] = Foot(triangle.Corners[s], triangle.Slots[s], triangle.Edges[s]);
    }
}

qe::CSceneObject* CGypsyWagonMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Cards[0].Image;
}

bool CGypsyWagonMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State != StateIdle)
        return false;
    for (STriangle& triangle : m_Triangles) {
        if (!triangle.HasCorners || !Accepts(triangle.Area, point))
            continue;
        m_Selected = &triangle;
        m_State = StateSlideOut;
        m_Elapsed = 0;
        // Skipping stays off until EndTurn, so the cards are not caught halfway between slots.
        SetSkipEnabled(false);
        PlaySound(kTurnSound);
        break;
    }
    // The scene sees the click as well.
    return false;
}

bool CGypsyWagonMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    return m_State == StateIdle &&
           ShowHandOver(m_Triangles, [](const STriangle& each) { return each.HasCorners ? each.Area : nullptr; }, point);
}

void CGypsyWagonMinigame::Skip()
{
    // Skipping starts only from rest; during a turn, an earlier skip or after solving the call
    // does nothing.
    if (m_State != StateIdle)
        return;
    m_Elapsed = 0;
    m_State = StateSkipFadeOut;
}

void CGypsyWagonMinigame::Update()
{
    const int delta = PuzzleFrameTime();
    if (m_Selected && (m_State == StateSlideOut || m_State == StateSwing || m_State == StateSlideIn))
        UpdateTurn(delta);
    else
        UpdateSkip(delta);
}

void CGypsyWagonMinigame::UpdateTurn(int delta)
{
    STriangle& triangle = *m_Selected;
    const int duration = m_State == StateSwing ? m_RotatingTime : m_MovingTime;
    // Clamped so that the last frame does not overshoot: at 290 of 300, a frame of 16 gives 300
    // and not 306. A duration of 0 or less leaves 0 here and ends the phase on its first update.
    m_Elapsed = std::min(m_Elapsed + delta, std::max(duration, 0));
    const bool ended = m_Elapsed >= duration;
    const float t = Fraction(static_cast<float>(m_Elapsed), static_cast<float>(duration));
    for (size_t r = 0; r < 3; ++r) {
        SCard* card = triangle.Cards[r];
        // The card in slot r travels round corner r + 1 into the slot of that number, and the one
        // in slot 2 goes to slot 0.
        const size_t s = (r + 1) % 3;
        if (m_State == StateSlideOut) {
            Place(card, Lerp(triangle.Slots[r], triangle.InnerTurn[s], t));
        } else if (m_State == StateSlideIn) {
            Place(card, Lerp(triangle.OuterTurn[s], triangle.Slots[s], t));
        } else if (card) {
            // About the next corner, from the inner turning point on.
            const float theta = t * kSwing;
            const kt::core::CVector2& centre = triangle.Corners[s];
            const kt::core::CVector2& from = triangle.InnerTurn[s];
            const float radius = std::hypot(from.X - centre.X, from.Y - centre.Y);
            // The angle is worked out from the start of the swing on every frame instead of being
            // added to the last one, so rounding does not build up. Halfway, theta is about 1.047.
            const float phi = std::atan2(from.Y - centre.Y, from.X - centre.X) + theta;
            if (card->Image)
                card->Image->SetAngle(card->BaseAngle + theta);
            Place(card, {centre.X + radius * std::cos(phi), centre.Y + radius * std::sin(phi)});
        }
    }
    if (!ended)
        return;
    m_Elapsed = 0;
    if (m_State == StateSlideOut) {
        m_State = StateSwing;
    } else if (m_State == StateSwing) {
        for (SCard* card : triangle.Cards) {
            if (!card || !card->Image)
                continue;
            // The reached angle becomes the base for the card's next swing. Taking off a full turn
            // keeps it from growing: 5.0 + 2.094 = 7.094 becomes about 0.811, which looks the
            // same.
            card->BaseAngle = card->Image->GetAngle();
            if (card->BaseAngle > kFullTurn)
                card->BaseAngle -= kFullTurn;
        }
        m_State = StateSlideIn;
    } else {
        EndTurn();
    }
}

void CGypsyWagonMinigame::EndTurn()
{
    STriangle& triangle = *m_Selected;
    // Rotating over reverse iterators moves the cards one slot up: a, b, c becomes c, a, b. This
    // matches the path the pictures have just taken in UpdateTurn.
    std::rotate(triangle.Cards.rbegin(), triangle.Cards.rbegin() + 1, triangle.Cards.rend());
    SCard* target = triangle.Cards[static_cast<size_t>(triangle.TargetSlot)];
    SCard* prevShared = triangle.Cards[static_cast<size_t>(triangle.PrevSharedSlot)];
    triangle.TargetCard = CardIndex(target);
    triangle.PrevSharedCard = CardIndex(prevShared);
    STriangle& previous = m_Triangles[static_cast<size_t>((triangle.Index + kTriangles - 1) % kTriangles)];
    STriangle& next = m_Triangles[static_cast<size_t>((triangle.Index + 1) % kTriangles)];
    // Both neighbours hold their own pointers to the shared cards, so they have to be told of the
    // change. Otherwise their next turn would move a card that is no longer in their slot, and the
    // check below would compare old indices.
    previous.Cards[static_cast<size_t>(previous.TargetSlot)] = prevShared;
    previous.TargetCard = triangle.PrevSharedCard;
    next.Cards[static_cast<size_t>(next.PrevSharedSlot)] = target;
    next.PrevSharedCard = triangle.TargetCard;
    m_Selected = nullptr;
    // Only the six cards between triangles count; the one each triangle does not share may be any
    // of the rest.
    const bool solved = std::all_of(m_Triangles.begin(), m_Triangles.end(),
                                    [](const STriangle& each) { return each.TargetCard == each.Index; });
    if (!solved) {
        m_State = StateIdle;
        SetSkipEnabled(true);
        return;
    }
    m_State = StateSolved;
    Complete();
    SetSkipEnabled(false);
}

// Each phase starts from 0, so skipping takes about twice the fading time plus the final pause:
// 500 and 1000 give roughly 2000. In any state outside the skip this returns at once.
void CGypsyWagonMinigame::UpdateSkip(int delta)
{
    if (m_State != StateSkipFadeOut && m_State != StateSkipFadeIn && m_State != StateSkipPause)
        return;
    m_Elapsed += delta;
    if (m_State == StateSkipPause) {
        if (m_Elapsed >= m_AfterSkipTime) {
            m_Elapsed = 0;
            m_State = StateSolved;
            Complete();
        }
        return;
    }
    const float t = Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_SkipFadingTime));
    const bool ended = m_Elapsed >= m_SkipFadingTime;
    if (m_State == StateSkipFadeOut) {
        for (SCard& card : m_Cards)
            Fade(card.Image, 1.0f - t);
        if (!ended)
            return;
        m_Elapsed = 0;
        m_State = StateSkipFadeIn;
        for (STriangle& triangle : m_Triangles) {
            // Swapped while the cards are faded out, so the jump is not seen. Card i goes to the
            // target slot of triangle i, which is the arrangement EndTurn accepts as solved.
            SCard& card = m_Cards[static_cast<size_t>(triangle.Index)];
            if (card.Image) {
                card.Image->SetAngle(triangle.TargetAngle);
                card.Image->SetPosition(triangle.TargetPosition.X, triangle.TargetPosition.Y);
            }
            triangle.Cards[static_cast<size_t>(triangle.TargetSlot)] = &card;
            triangle.TargetCard = card.Index;
        }
        return;
    }
    // Only the cards in the target slots fade back in; the other six stay faded out.
    for (STriangle& triangle : m_Triangles) {
        SCard* card = triangle.Cards[static_cast<size_t>(triangle.TargetSlot)];
        Fade(card ? card->Image : nullptr, t);
    }
    if (ended) {
        m_Elapsed = 0;
        m_State = StateSkipPause;
    }
}

} // namespace game
