/*
 * Runs a shell game in turns, driven by clicks and by the ends of videos. A click covers the ball,
 * Update chains the shuffle videos, a second click picks a slot, and the end of its opening video
 * decides the guess. The HasBall flags of the slots are the truth about the ball; its picture is
 * moved to match them when a round of shuffling ends. Unless a right guess was made at the home
 * slot, one more click brings the ball home before the next turn. The opening and the return share
 * one fade timer, left at 0 after each use.
 */
#include "game/minigames/puzzles/CircusOfficeMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/world/Scene.h"

#include <cstring>
#include <string>
#include <utility>

namespace game {

namespace {

constexpr int kTaskText = 284;

void Start(qe::CVideoObject* video)
{
    if (video)
        video->Play();
}

// A video counts as playing while it has a player; a missing one has ended.
bool IsRunning(const qe::CVideoObject* video)
{
    return video && video->HasPlayer();
}

} // namespace

CCircusOfficeMinigame::CCircusOfficeMinigame()
{
    SetTaskText(kTaskText);
}

void CCircusOfficeMinigame::Init()
{
    // Needed before BindObjects, which collects one check mark for each guess.
    m_GuessesNeeded = ReadPuzzleArguments(*this, needs::ReadCircusOfficeArguments).Guesses;
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        // The first name that contains "_pos" stands for slot 0, and the two parameters after it
        // are taken for slots 1 and 2 by their order, whatever their names.
        if (std::strstr(name, "_pos")) {
            // This parameter and the next two, one a slot; fewer are refused whole.
            if (parameters.TakeFollowing(kSlotCount - 1))
                ReadBallPositions(parameter);
            else
                LogPuzzleError(*this, "'%s' needs two more parameters after it", name);
        } else if (std::strcmp(name, "need_guess_count") == 0) {
            continue; // read above
        } else if (!ReadIntParameters(*this, *parameter,
                                      {{"shuffle_count", &m_ShufflesPerTurn},
                                       {"fading_time", &m_FadingTime}})) {
            ReadSkipParameter(name, parameter->Value.GetText());
        }
    }
    BindObjects();
}

void CCircusOfficeMinigame::ReadBallPositions(const qe::scripts::SNamePair* first)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const qe::scripts::SNamePair& parameter = first[slot];
        const std::vector<std::string> xy = SplitText(parameter.Value.GetText(), " ");
        // Filled locally, so a value whose second number is bad leaves the slot's position
        // untouched. "320 415" gives (320, 415); "320,415" is a single piece and is refused, while
        // the other slots are still read.
        kt::core::CVector2 position;
        if (xy.size() != 2 ||
            !ReadFloatParameter(xy[0].c_str(), position.X, parameter.Name.GetText(), GetMinigameName()) ||
            !ReadFloatParameter(xy[1].c_str(), position.Y, parameter.Name.GetText(), GetMinigameName())) {
            LogPuzzleError(*this, "'%s' must be a position \"x y\", not \"%s\"", parameter.Name.GetText(),
                           parameter.Value.GetText());
            continue;
        }
        m_Slots[static_cast<size_t>(slot)].Ball = position;
    }
}

void CCircusOfficeMinigame::BindObjects()
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return;
    qe::CGroupObject* thimbles = scene->GetGroup("thimbles");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SSlot& at = m_Slots[static_cast<size_t>(slot)];
        // Object names count from 1: the home slot, index 1, uses "slot_2", "video_open_2" and
        // "thimble_2".
        const std::string number = std::to_string(slot + 1);
        at.Area = scene->GetArea(("slot_" + number).c_str());
        at.Open = scene->GetVideo(("video_open_" + number).c_str());
        at.Thimble = thimbles ? thimbles->GetImage(("thimble_" + number).c_str()) : nullptr;
        at.HasBall = slot == kHomeSlot;
        Fade(at.Thimble, slot == kHomeSlot ? 1.0f : 0.0f);
    }
    m_Ball = scene->GetImage("ball");
    // Left at 0 and right at 1, the values Shuffle draws for m_Shuffle.
    m_ShuffleVideos = {scene->GetVideo("video_shuffle_l"), scene->GetVideo("video_shuffle_r")};
    m_Cover = scene->GetVideo("video_cover");
    m_ThimblesDown = scene->GetImage("thimble_down");
    Fade(m_ThimblesDown, 0.0f);
    for (int k = 1; k <= m_GuessesNeeded; ++k) {
        // A mark the scene lacks is kept as null, so that index k - 1 still belongs to check k.
        m_CheckMarks.push_back(scene->GetImage(("check" + std::to_string(k)).c_str()));
        Fade(m_CheckMarks.back(), 0.0f);
    }
}

qe::CSceneObject* CCircusOfficeMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Slots[0].Area;
}

// Swaps and returns keep the flag on a single slot once the objects are bound; before that no slot
// has it and the home slot is given.
int CCircusOfficeMinigame::GetBallSlot() const
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (m_Slots[static_cast<size_t>(slot)].HasBall)
            return slot;
    }
    return kHomeSlot;
}

// Gives null outside the list, as when no guesses are needed and there are no marks at all.
qe::CImageObject* CCircusOfficeMinigame::CheckMark(int index) const
{
    return index >= 0 && index < static_cast<int>(m_CheckMarks.size()) ? m_CheckMarks[static_cast<size_t>(index)]
                                                                          : nullptr;
}

void CCircusOfficeMinigame::Skip()
{
    // No update carries a fade on once solved: the ball's return ends where it was going.
    if (m_State == StateReturning && m_Returning)
        ShowReturn(1.0f);
    m_Returning = false;
    m_State = StateSolved;
    Complete();
}

bool CCircusOfficeMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    // No click is reported as taken: the scene may still act on it.
    if (m_State == StateReady) {
        // A click anywhere starts the turn, not just one on a thimble.
        Cover();
    } else if (m_State == StateGuessing) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (Accepts(m_Slots[static_cast<size_t>(slot)].Area, point)) {
                Pick(slot);
                break;
            }
        }
    } else if (m_State == StateReturning && !m_Returning) {
        // The opened thimble stays in view until this click. Clicks during the fade are ignored,
        // as a second start would be pointless.
        StartReturn();
    }
    return false;
}

bool CCircusOfficeMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_State == StateSolved)
        return true;
    if (m_State != StateGuessing)
        return false;
    return ShowHandOver(m_Slots, [](const SSlot& slot) { return slot.Area; }, point);
}

void CCircusOfficeMinigame::Cover()
{
    m_State = StateCovering;
    Start(m_Cover);
    PlaySound("cover");
    Fade(m_Slots[kHomeSlot].Thimble, 0.0f);
    // Skipping stays off until EndShuffling turns it on again, so the videos of covering and
    // shuffling run through.
    SetSkipEnabled(false);
}

// One swap of neighbours: left exchanges slots 1 and 2, right slots 2 and 3.
void CCircusOfficeMinigame::Shuffle()
{
    m_Shuffle = MinigameRandom() % 2;
    Start(m_ShuffleVideos[static_cast<size_t>(m_Shuffle)]);
    ++m_ShufflesDone;
    // The flags change as the video starts. With the ball at index 1, a right shuffle takes it to
    // 2; a left one after that exchanges 0 and 1 and leaves it there.
    std::swap(m_Slots[static_cast<size_t>(m_Shuffle)].HasBall, m_Slots[static_cast<size_t>(m_Shuffle + 1)].HasBall);
    PlaySound("shuffle");
}

void CCircusOfficeMinigame::EndShuffling()
{
    m_ShufflesDone = 0;
    Fade(m_ThimblesDown, 1.0f);
    // The ball was faded out when the cover ended; it is moved to its new slot first and shown
    // after that.
    MoveTo(m_Ball, m_Slots[static_cast<size_t>(GetBallSlot())].Ball);
    Fade(m_Ball, 1.0f);
    m_State = StateGuessing;
    SetSkipEnabled(true);
}

void CCircusOfficeMinigame::Pick(int slot)
{
    Fade(m_ThimblesDown, 0.0f);
    Start(m_Slots[static_cast<size_t>(slot)].Open);
    PlaySound("cover");
    SetSkipEnabled(false);
    // Kept past the opening: the return fade needs to know which thimble to fade out.
    m_Chosen = slot;
    m_State = StateOpening;
}

void CCircusOfficeMinigame::EndOpening()
{
    Fade(m_Slots[static_cast<size_t>(m_Chosen)].Thimble, 1.0f);
    // The check mark's fade used this timer during the opening, and the return fade must start
    // from 0.
    m_FadeElapsed = 0;
    // A wrong guess takes nothing away: m_Correct and the lit marks stay as they are.
    if (!IsChosenWithBall()) {
        m_State = StateReturning;
        SetSkipEnabled(true);
        return;
    }
    // Counted: the mark shows whole, however short the video was against the fade.
    Fade(CheckMark(m_Correct), 1.0f);
    ++m_Correct;
    // With 3 needed, the third right guess raises the count from 2 to 3 and ends the game. The
    // count is then cleared, so GetCorrectGuesses gives 0 in the solved state.
    if (m_Correct >= m_GuessesNeeded) {
        m_State = StateSolved;
        m_Correct = 0;
        m_Chosen = -1;
        Complete();
        SetSkipEnabled(false);
        return;
    }
    // At the home slot the ball and its thimble already are where a turn starts, so no return is
    // needed.
    m_State = m_Chosen == kHomeSlot ? StateReady : StateReturning;
    SetSkipEnabled(true);
}

void CCircusOfficeMinigame::StartReturn()
{
    // The flags go home at once, ahead of the pictures that fade there.
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_Slots[static_cast<size_t>(slot)].HasBall = slot == kHomeSlot;
    MoveTo(m_Ball, m_Slots[kHomeSlot].Ball);
    m_Returning = true;
}

void CCircusOfficeMinigame::Update()
{
    switch (m_State) {
    case StateCovering:
        if (!IsRunning(m_Cover)) {
            m_State = StateShuffling;
            Fade(m_Ball, 0.0f);
            m_ShufflesDone = 0;
            Shuffle();
        }
        break;
    case StateShuffling:
        UpdateShuffling();
        break;
    case StateOpening:
        UpdateOpening();
        break;
    case StateReturning:
        UpdateReturn();
        break;
    // The ready, guessing and solved states have nothing to advance; the first two wait for a
    // click.
    default:
        break;
    }
}

// Waits for the running video, then starts the next. The first shuffle was made when the cover
// ended, so with 4 a turn three more start here.
void CCircusOfficeMinigame::UpdateShuffling()
{
    if (m_Shuffle >= 0 && IsRunning(m_ShuffleVideos[static_cast<size_t>(m_Shuffle)]))
        return;
    // A turn has at least one shuffle, whatever the count says.
    if (m_ShufflesDone < m_ShufflesPerTurn)
        Shuffle();
    else
        EndShuffling();
}

void CCircusOfficeMinigame::UpdateOpening()
{
    // The mark begins to light while the thimble is still opening, for a right guess alone.
    if (IsChosenWithBall()) {
        m_FadeElapsed += PuzzleFrameTime();
        Fade(CheckMark(m_Correct),
             Fraction(static_cast<float>(m_FadeElapsed), static_cast<float>(m_FadingTime)));
    }
    if (!IsRunning(m_Slots[static_cast<size_t>(m_Chosen)].Open))
        EndOpening();
}

void CCircusOfficeMinigame::UpdateReturn()
{
    if (!m_Returning)
        return;
    // Time is added before drawing, so the frame that reaches m_FadingTime also draws the end of
    // the fade.
    m_FadeElapsed += PuzzleFrameTime();
    ShowReturn(Fraction(static_cast<float>(m_FadeElapsed), static_cast<float>(m_FadingTime)));
    if (m_FadeElapsed >= m_FadingTime) {
        m_FadeElapsed = 0;
        m_Returning = false;
        m_Chosen = -1;
        m_State = StateReady;
    }
}

// The ball fades in at home over the chosen thimble, which fades out; t from 0 to 1.
void CCircusOfficeMinigame::ShowReturn(float t)
{
    Fade(m_Ball, t);
    // After a wrong pick of the home slot its thimble already stands there, and fading it both in
    // and out would spoil it; then the ball alone fades in.
    if (m_Chosen != kHomeSlot && m_Chosen >= 0) {
        Fade(m_Slots[kHomeSlot].Thimble, t);
        Fade(m_Slots[static_cast<size_t>(m_Chosen)].Thimble, 1.0f - t);
    }
}

} // namespace game
