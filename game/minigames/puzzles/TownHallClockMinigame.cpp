/*
 * Runs the clock puzzle as a small state machine: clicks are taken only in the idle phase, and
 * Update hands each frame's time to the current phase. Init reads the parameters before it binds
 * the doors, because the parent scene's name comes from them. Clicks change door and hand state at
 * once, and timers then bring the pictures after it. The open doors, kept oldest first as pointers
 * into the door array, decide where a hand may go. A winning step and a completed skip both end in
 * Finish.
 */
#include "game/minigames/puzzles/TownHallClockMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 861;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kQuarterTurn = 1.5707964f;
const char* const kCatchSound = "click03";
const char* const kDoorSound = "put2";

int NextDoor(int door)
{
    return (door + 1) % CTownHallClockMinigame::kDoorCount;
}

int PreviousDoor(int door)
{
    // Adding kDoorCount first keeps the left side of % from going negative: door 0 gives (0 + 12 -
    // 1) % 12 = 11.
    return (door + CTownHallClockMinigame::kDoorCount - 1) % CTownHallClockMinigame::kDoorCount;
}

qe::CImageObject* ImageOf(const qe::CScene* scene, const char* group, const std::string& name)
{
    qe::CGroupObject* pictures = scene ? scene->GetGroup(group) : nullptr;
    return pictures ? pictures->GetImage(name.c_str()) : nullptr;
}

void TurnTo(qe::CImageObject* image, float angle)
{
    if (image)
        image->SetAngle(angle);
}

float AngleOf(const qe::CImageObject* image)
{
    return image ? image->GetAngle() : 0.0f;
}

} // namespace

CTownHallClockMinigame::CTownHallClockMinigame()
{
    SetTaskText(kTaskText);
}

void CTownHallClockMinigame::Init()
{
    ReadParameters();
    BindDoors();
    if (const qe::CScene* scene = GetScene()) {
        m_Small.Image = scene->GetImage("arrow_small");
        m_Big.Image = scene->GetImage("arrow_big");
    }
}

void CTownHallClockMinigame::ReadParameters()
{
    const char* minigame = GetMinigameName();
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        const struct {
            const char* Name;
            int* Position;
        } positions[] = {{"big_position", &m_Big.Position},
                         {"big_win_position", &m_Big.WinningPosition},
                         {"small_position", &m_Small.Position},
                         {"small_win_position", &m_Small.WinningPosition}};
        // The four hand positions share the range 0 to 11 because they are compared with indices
        // into m_Doors. A name that is neither one of these, the parent scene nor one of the four
        // times goes on to ReadSkipParameter.
        auto position = std::find_if(std::begin(positions), std::end(positions),
                                     [name](const auto& entry) { return std::strcmp(name, entry.Name) == 0; });
        if (position != std::end(positions))
            ReadIntInRange(value, 0, kDoorCount - 1, *position->Position, name, minigame);
        else if (std::strcmp(name, "parent_scene") == 0)
            m_ParentScene = value;
        else if (!ReadIntParameters(*this, *parameter,
                                    {{"fading_time", &m_FadingTime},
                                     {"arrow_rotating_time", &m_ArrowRotatingTime},
                                     {"skip_rotating_time", &m_SkipRotatingTime},
                                     {"after_skip_time", &m_AfterSkipTime}}))
            ReadSkipParameter(name, value);
    }
}

void CTownHallClockMinigame::BindDoors()
{
    const qe::CScene* scene = GetScene();
    const qe::CScene* parent = nullptr;
    if (scene && scene->GetLevel())
        parent = scene->GetLevel()->FindScene(m_ParentScene.c_str());
    if (!parent)
        LogPuzzleError(*this, "no parent scene '%s' in the level: the doors show in the close-up only",
                       m_ParentScene.c_str());
    for (int k = 1; k <= kDoorCount; ++k) {
        // Pictures are named from 1 while doors are indexed from 0, so picture "12" belongs to
        // door 11. Without a parent scene ImageOf gives null for both parent pictures.
        SDoor& door = m_Doors[static_cast<size_t>(k - 1)];
        const std::string name = std::to_string(k);
        door.Catch = ImageOf(scene, "catch", name);
        door.OpenPicture = ImageOf(scene, "clock_open", name);
        door.ClosedPicture = ImageOf(scene, "clock_closed", name);
        door.ParentOpenPicture = ImageOf(parent, "clock_open", name);
        door.ParentClosedPicture = ImageOf(parent, "clock_closed", name);
        HideObject(door.OpenPicture);
        ShowObject(door.ClosedPicture);
        HideObject(door.ParentOpenPicture);
        ShowObject(door.ParentClosedPicture);
    }
}

std::vector<int> CTownHallClockMinigame::GetOpenDoors() const
{
    std::vector<int> open;
    // The pointers lead into the contiguous m_Doors, so the distance from its start is the door's
    // index.
    for (const SDoor* door : m_OpenDoors)
        open.push_back(static_cast<int>(door - m_Doors.data()));
    return open;
}

qe::CSceneObject* CTownHallClockMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Small.Image;
}

void CTownHallClockMinigame::Skip()
{
    // A second skip would reset m_Timer and take a half-turned hand as its start, so it is
    // ignored.
    if (m_Phase == PhaseDone || m_Phase == PhaseSkipTurn || m_Phase == PhaseAfterSkip)
        return;
    m_Phase = PhaseSkipTurn;
    m_Timer = 0;
    for (SHand* hand : {&m_Small, &m_Big})
        hand->StartAngle = AngleOf(hand->Image);
}

void CTownHallClockMinigame::OpenDoor(SDoor& door)
{
    // Makes room before the new door is added. The oldest stops counting as open at once, while
    // its picture still fades.
    if (static_cast<int>(m_OpenDoors.size()) >= kMostOpenDoors) {
        SDoor& oldest = *m_OpenDoors.front();
        oldest.Open = false;
        // A door still opening closes from where it got to.
        oldest.FadeTimer = oldest.FadeTimer ? std::max(0, m_FadingTime - *oldest.FadeTimer) : 0;
        m_OpenDoors.erase(m_OpenDoors.begin());
    }
    door.Open = true;
    door.FadeTimer = 0;
    for (qe::CImageObject* picture : {door.OpenPicture, door.ParentOpenPicture})
        ShowFaded(picture, 0.0f);
    m_OpenDoors.push_back(&door);
    SetSkipEnabled(false);
    PlaySound(kDoorSound);
}

// Both callers ask about a door that is open itself. With two open doors at most, only one
// neighbour can be open too, so the order of the two tests does not affect the result.
CTownHallClockMinigame::EPhase CTownHallClockMinigame::StepFor(const SHand& hand, int door) const
{
    if (hand.Position != door)
        return PhaseIdle;
    if (m_Doors[static_cast<size_t>(NextDoor(door))].Open)
        return PhaseStepNext;
    if (m_Doors[static_cast<size_t>(PreviousDoor(door))].Open)
        return PhaseStepPrevious;
    return PhaseIdle;
}

bool CTownHallClockMinigame::CanStep(int door) const
{
    return StepFor(m_Small, door) != PhaseIdle || StepFor(m_Big, door) != PhaseIdle;
}

bool CTownHallClockMinigame::StartStep(int door)
{
    // The small hand first: the big one at the same door waits for a later click.
    for (SHand* hand : {&m_Small, &m_Big}) {
        const EPhase step = StepFor(*hand, door);
        if (step == PhaseIdle)
            continue;
        m_Phase = step;
        // Position names the target door from the start of the turn; only the picture takes time
        // to get there.
        hand->Position = step == PhaseStepNext ? NextDoor(door) : PreviousDoor(door);
        hand->MoveTimer = 0;
        hand->StartAngle = AngleOf(hand->Image);
        SetSkipEnabled(false);
        return true;
    }
    return false;
}

bool CTownHallClockMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Phase != PhaseIdle)
        return false;
    for (int i = 0; i < kDoorCount; ++i) {
        SDoor& door = m_Doors[static_cast<size_t>(i)];
        // A latched door reacts to its catch alone; its closed picture ignores clicks until the
        // catch is off.
        if (door.Latched) {
            if (Accepts(door.Catch, point)) {
                if (door.Catch)
                    door.Catch->SetAngle(door.Catch->GetAngle() + kQuarterTurn);
                door.Latched = false;
                PlaySound(kCatchSound);
                return true;
            }
        } else if (Accepts(door.ClosedPicture, point)) {
            if (!door.Open) {
                OpenDoor(door);
                return true;
            }
            // The loop goes on after a step has started, so this check keeps another door under
            // the same point from starting a second.
            if (m_Phase == PhaseIdle)
                StartStep(i);
        }
    }
    return false;
}

bool CTownHallClockMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Phase != PhaseIdle)
        return false;
    for (int i = 0; i < kDoorCount; ++i) {
        SDoor& door = m_Doors[static_cast<size_t>(i)];
        // Follows the rules of OnMouseDown, so an open door gets the hand cursor only while a
        // clock hand could step from it.
        const bool active = door.Latched ? Accepts(door.Catch, point)
                                         : Accepts(door.ClosedPicture, point) && (!door.Open || CanStep(i));
        if (active) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}

void CTownHallClockMinigame::UpdateFades(int dt)
{
    bool fading = false;
    for (SDoor& door : m_Doors) {
        // An empty timer means the door has settled; a timer holding 0 is a fade about to run.
        if (!door.FadeTimer)
            continue;
        *door.FadeTimer += dt;
        const float c = Fraction(static_cast<float>(*door.FadeTimer), static_cast<float>(m_FadingTime));
        // c grows in both directions, so it is reversed for a closing door: c = 0.25 leaves it
        // 0.75 open.
        const float open = door.Open ? c : 1.0f - c;
        ShowFaded(door.ClosedPicture, 1.0f - open);
        ShowFaded(door.ParentClosedPicture, 1.0f - open);
        ShowFaded(door.OpenPicture, open);
        ShowFaded(door.ParentOpenPicture, open);
        if (*door.FadeTimer >= m_FadingTime) {
            door.FadeTimer.reset();
            // The side that faded out is hidden: a save keeps the hidden bits, not the
            // opacity, so a loaded clock shows its doors as they were.
            if (door.Open) {
                HideObject(door.ClosedPicture);
                HideObject(door.ParentClosedPicture);
            } else {
                HideObject(door.OpenPicture);
                HideObject(door.ParentOpenPicture);
            }
        } else {
            fading = true;
        }
    }
    if (!fading)
        SetSkipEnabled(true);
}

void CTownHallClockMinigame::UpdateStep(int dt)
{
    SHand& hand = m_Small.MoveTimer ? m_Small : m_Big;
    if (!hand.MoveTimer) {
        m_Phase = PhaseIdle;
        return;
    }
    *hand.MoveTimer = std::min(*hand.MoveTimer + dt, m_ArrowRotatingTime);
    const float turned = Fraction(static_cast<float>(*hand.MoveTimer), static_cast<float>(m_ArrowRotatingTime)) * kPi / 6.0f;
    // A full step is pi / 6, or 30 degrees. Moving to the next door lowers the angle: halfway, the
    // hand is 15 degrees below StartAngle.
    float angle = hand.StartAngle + (m_Phase == PhaseStepNext ? -turned : turned);
    TurnTo(hand.Image, angle);
    if (*hand.MoveTimer < m_ArrowRotatingTime)
        return;
    hand.MoveTimer.reset();
    // Keeps the angle within one full turn of zero over repeated steps: -360 degrees becomes 0.
    if (angle <= -kTwoPi)
        angle += kTwoPi;
    else if (angle >= kTwoPi)
        angle -= kTwoPi;
    TurnTo(hand.Image, angle);
    hand.StartAngle = 0.0f;
    SetSkipEnabled(true);
    // Only after a step, and the big hand counts only once the small one is home.
    if (m_Small.Position == m_Small.WinningPosition && m_Big.Position == m_Big.WinningPosition)
        Finish();
    else
        m_Phase = PhaseIdle;
}

void CTownHallClockMinigame::UpdateSkipTurn(int dt)
{
    m_Timer += dt;
    const float x = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_SkipRotatingTime));
    for (SHand* hand : {&m_Small, &m_Big}) {
        if (hand->Position == hand->WinningPosition)
            continue;
        // A rising angle goes back through the doors, so this counts the steps backward to the
        // winning door. From 2 to 11, (2 - 11) % 12 is -9, and adding 12 gives 3: by way of 1 and
        // 0 to 11, a turn of 90 degrees.
        const int hours = ((hand->Position - hand->WinningPosition) % kDoorCount + kDoorCount) % kDoorCount;
        TurnTo(hand->Image, hand->StartAngle + x * static_cast<float>(hours) * kPi / 6.0f);
    }
    // The same timer next measures the pause before Finish, so it starts again from 0.
    if (m_Timer >= m_SkipRotatingTime) {
        m_Timer = 0;
        m_Phase = PhaseAfterSkip;
    }
}

void CTownHallClockMinigame::Finish()
{
    m_Timer = 0;
    m_Phase = PhaseDone;
    Complete();
}

void CTownHallClockMinigame::Update()
{
    const int dt = PuzzleFrameTime();
    // Fades advance only in the idle phase: one still running when a hand starts to turn keeps its
    // timer and goes on after the step.
    switch (m_Phase) {
    case PhaseIdle:
        UpdateFades(dt);
        break;
    case PhaseStepNext:
    case PhaseStepPrevious:
        UpdateStep(dt);
        break;
    case PhaseSkipTurn:
        UpdateSkipTurn(dt);
        break;
    case PhaseAfterSkip:
        m_Timer += dt;
        if (m_Timer >= m_AfterSkipTime)
            Finish();
        break;
    case PhaseDone:
        break;
    }
}

} // namespace game
