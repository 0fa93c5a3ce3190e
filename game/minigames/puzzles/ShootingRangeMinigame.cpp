/*
 * Runs a shooting range where arrows fly to a random point inside a pulsing aim circle and knock
 * down moving animals. A click gives the first ready arrow an aim point, and Update then takes
 * each arrow through its states: flying, landed, and either stuck and falling alone, or turning
 * with the hit animal and falling with it. Arrow and animal are tied by HitTarget, and the arrow's
 * progress moves the animal from standing to hit to falling. After that the animals' areas are
 * moved to where the animation shows them. The game completes when all the animals are gone, or at
 * once by Skip.
 */
#include "game/minigames/puzzles/ShootingRangeMinigame.h"

#include "anim/Clip.h"
#include "anim/Placement.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Scene.h"

#include <cmath>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 285;
// The order matters beyond Init: SaveState and LoadState store one value for each target by
// position, so reordering the names would give saved values to other animals.
const char* const kTargetNames[CShootingRangeMinigame::kTargetCount] = {"dog",      "frog", "monkey", "ladybird",
                                                                        "elephant", "bird", "cat"};
// Names both the clip in the scene and the element inside that clip whose flags and duration drive
// the pulse.
const char* const kScopeElement = "scope_red";
// A shot-down animal turns three quarters round.
constexpr float kSpin = 4.712389f;

// The plain average of the corners, not the centre of the surface: (0, 0), (10, 0), (10, 10) and
// (0, 10) give (5, 5). The empty case avoids a division by zero.
kt::core::CVector2 MeanOf(const std::vector<qe::SQuestPoint>& points)
{
    kt::core::CVector2 sum;
    for (const qe::SQuestPoint& point : points)
        sum = sum + kt::core::CVector2(point.X, point.Y);
    return points.empty() ? sum : sum * (1.0f / static_cast<float>(points.size()));
}

// Returns a copy, which the callers change and hand back through SetPoints.
std::vector<qe::SQuestPoint> PointsOf(const qe::CAreaObject& area)
{
    const qe::SQuestPoint* points = area.GetPoints();
    return points ? std::vector<qe::SQuestPoint>(points, points + area.GetPointCount())
                  : std::vector<qe::SQuestPoint>();
}

// The point turned by the angle about the centre.
kt::core::CVector2 TurnAbout(const kt::core::CVector2& point, const kt::core::CVector2& centre, float angle)
{
    return centre + kt::misc::anim::Rotate(point - centre, angle);
}

} // namespace

CShootingRangeMinigame::CShootingRangeMinigame()
{
    SetTaskText(kTaskText);
}

void CShootingRangeMinigame::Init()
{
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* clips = scene->GetGroup("items");
        qe::CGroupObject* areas = scene->GetGroup("items_area");
        qe::CGroupObject* barriers = scene->GetGroup("barrier_area");
        for (int k = 0; k < kTargetCount; ++k) {
            STarget& target = m_Targets[static_cast<size_t>(k)];
            // One name ties an animal's parts together: "dog" finds the clip, "dog_area" the part
            // that can be hit and "dog_barrier_area" the part that is covered. ElementOf later
            // uses the same name for the element inside the clip.
            target.Name = kTargetNames[k];
            target.Clip = clips ? clips->GetClip(target.Name.c_str()) : nullptr;
            target.Area = areas ? areas->GetArea((target.Name + "_area").c_str()) : nullptr;
            target.Barrier = barriers ? barriers->GetArea((target.Name + "_barrier_area").c_str()) : nullptr;
        }
        m_ShootingArea = scene->GetArea("shooting_area");
        m_Scope = scene->GetClip(kScopeElement);
        // Clears the hidden bit once; from here on the scope is shown and hidden by its opacity
        // alone. The area and the scope must both be bound before AimAt below, which uses them.
        ShowObject(m_Scope);
        // Shown before its parameters were read (a range opened on the scene in view).
        if (GetView())
            AimAt(PointerInScene());
        int width = 0;
        int height = 0;
        scene->GetSize(width, height);
        m_Width = static_cast<float>(width);
        m_Height = static_cast<float>(height);
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (ReadIntParameters(*this, *parameter,
                              {{"min_aim_radius", &m_MinAimRadius},
                               {"max_aim_radius", &m_MaxAimRadius},
                               {"arrow_fly_time", &m_ArrowFlyTime},
                               {"arrow_wait_time", &m_ArrowWaitTime},
                               {"shot_down_time", &m_ShotDownTime},
                               {"rotating_time", &m_RotatingTime}}))
            continue;
        if (std::strcmp(name, "arrow_fly_angle") == 0)
            ReadFloatParameter(value, m_ArrowFlyAngle, name, GetMinigameName());
        else if (std::strcmp(name, "arrow_falling_angle") == 0)
            ReadFloatParameter(value, m_ArrowFallingAngle, name, GetMinigameName());
        else if (std::strcmp(name, "rotating_angle") == 0)
            ReadFloatParameter(value, m_RotatingAngle, name, GetMinigameName());
        else if (std::strcmp(name, "falling_dy") == 0)
            ReadFloatParameter(value, m_FallingDy, name, GetMinigameName());
        else if (std::strcmp(name, "num_rotating") == 0)
            ReadUnsignedParameter(value, m_NumRotating, name, GetMinigameName());
        else if (std::strcmp(name, "max_num_arrows") == 0)
            continue; // read below
        else if (!ReadSkipParameter(name, value))
            ReadPrevSceneParameter(name, value);
    }
    BindArrows();
}

// Every arrow that gets into m_Arrows has a picture. Fly, Fall and TurnWithTarget rely on this and
// use arrow.Image without a check.
void CShootingRangeMinigame::BindArrows()
{
    const int count = ReadPuzzleArguments(*this, needs::ReadShootingRangeArguments).Arrows;
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* images = scene ? scene->GetGroup("arrows") : nullptr;
    for (int n = 1; n <= count; ++n) {
        SArrow arrow;
        arrow.Image = images ? images->GetImage(("arrow_" + std::to_string(n)).c_str()) : nullptr;
        // An arrow without its picture would fly unseen and hit nothing visible.
        if (!arrow.Image) {
            LogPuzzleError(*this, "arrow %d has no picture 'arrow_%d' in 'arrows'; left out", n, n);
            continue;
        }
        m_Arrows.push_back(arrow);
    }
}

qe::CSceneObject* CShootingRangeMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Targets[0].Area;
}

void CShootingRangeMinigame::Skip()
{
    // Finished at once: no shot and no scope until the host deletes the mini-game.
    m_Finished = true;
    Complete();
    Fade(m_Scope, 0.0f);
}

int CShootingRangeMinigame::GetAimRadius() const
{
    kt::misc::anim::CClipObject* element = m_Scope ? m_Scope->GetClipView().FindElement(kScopeElement) : nullptr;
    const int half = element ? element->GetDuration() / 2 : 0;
    // Without a pulse to follow the circle keeps its smallest size.
    const int a = half > 0 ? static_cast<int>(static_cast<float>(m_MaxAimRadius - m_MinAimRadius) * m_PulseTimer /
                                              static_cast<float>(half))
                           : 0;
    // The two limits are widths across the circle, so the result is halved. With limits 40 and 100
    // and the timer midway through the half pulse, a is 30 and the radius is 35 either way; at
    // timer 0 it is 20 when growing and 50 when shrinking.
    const int radius = m_Growing ? (m_MinAimRadius + a) / 2 : (m_MaxAimRadius - a) / 2;
    // A negative result becomes 0, which OnMouseDown takes as no circle at all.
    return radius > 0 ? radius : 0;
}

bool CShootingRangeMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Finished || !Accepts(m_ShootingArea, point))
        return false;
    for (SArrow& arrow : m_Arrows) {
        if (arrow.State != ArrowReady)
            continue;
        const int r = GetAimRadius();
        int x = point.X;
        int y = point.Y;
        // No circle to draw from: the arrow goes where the player clicked.
        if (r > 0) {
            // Draws from the square around the click until the point falls inside the circle,
            // which spreads shots evenly over it. With r = 10 and a click at (100, 100), (90, 95)
            // is drawn again since 100 + 25 is not below 100, while (94, 95) gives 61 and stays.
            // An r of 0 must not get here, as the remainder would divide by zero.
            do {
                x = MinigameRandom() % (2 * r) + point.X - r;
                y = MinigameRandom() % (2 * r) + point.Y - r;
            } while ((point.X - x) * (point.X - x) + (point.Y - y) * (point.Y - y) >= r * r);
        }
        arrow.Aim = {static_cast<float>(x), static_cast<float>(y)};
        SetArrowState(arrow, ArrowFlying);
        PlaySound("arrow");
        // One click uses one arrow; when none is ready the click has no effect.
        break;
    }
    return false;
}

bool CShootingRangeMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    // The HUD is asked first, so the scope disappears over it even where the shooting area lies
    // beneath.
    if (OfferMoveToHud(point)) {
        Fade(m_Scope, 0.0f);
        return false;
    }
    return AimAt(point);
}

void CShootingRangeMinigame::OnActivated()
{
    // Nothing of the scope is saved: shown again (through a door to the range, or in a
    // loaded game) it stands where the pointer is, or stays unseen, not at its place in
    // the data. The HUD has its say at the pointer's next move.
    AimAt(PointerInScene());
}

bool CShootingRangeMinigame::AimAt(const kt::core::CPoint& point)
{
    // Testing m_Finished here keeps a later pointer move from bringing the scope back after the
    // end.
    if (!m_Finished && Accepts(m_ShootingArea, point)) {
        MoveTo(m_Scope, kt::core::CVector2(point));
        Fade(m_Scope, 1.0f);
        return true;
    }
    Fade(m_Scope, 0.0f);
    return false;
}

void CShootingRangeMinigame::SetArrowState(SArrow& arrow, EArrowState state)
{
    arrow.State = state;
    // Each state measures time from its own start. Entering the swinging state again therefore
    // begins a new swing, while SwingCount is kept until the arrow is ready again.
    arrow.Timer = 0;
    if (state == ArrowReady) {
        arrow.Aim = {};
        arrow.SwingCount = 0;
        arrow.HitTarget = nullptr;
    }
}

void CShootingRangeMinigame::Update()
{
    for (SArrow& arrow : m_Arrows)
        UpdateArrow(arrow);
    // Runs after the arrows, so an animal released by Swing starts to fall in the same frame, and
    // before FollowAnimals, so the areas are placed by the clips' new positions.
    UpdateFallingTargets();
    FollowAnimals();
    Pulse();
}

void CShootingRangeMinigame::UpdateArrow(SArrow& arrow)
{
    arrow.Timer += PuzzleFrameTime();
    // One case runs per call, so a new state is first handled in the next frame, with the timer
    // counting from 0.
    switch (arrow.State) {
    case ArrowFlying:
        Fly(arrow);
        break;
    case ArrowLanded:
        Land(arrow);
        break;
    case ArrowStuck:
        if (arrow.Timer >= m_ArrowWaitTime)
            SetArrowState(arrow, ArrowFallingAlone);
        break;
    case ArrowFallingAlone:
        // The turn is added once a frame. Its sign is the reverse of the one Fly uses for arrows
        // left of the middle.
        if (Fall(arrow, arrow.Aim.X <= m_Width / 2 ? m_ArrowFallingAngle : -m_ArrowFallingAngle))
            SetArrowState(arrow, ArrowReady);
        break;
    case ArrowShootingDown:
        ShootDown(arrow);
        break;
    case ArrowSwinging:
        Swing(arrow);
        break;
    case ArrowFallingWithTarget:
        if (Fall(arrow, 0.0f))
            SetArrowState(arrow, ArrowReady);
        break;
    case ArrowReady:
        break;
    }
}

void CShootingRangeMinigame::Fly(SArrow& arrow)
{
    const float dx = arrow.Aim.X - m_Width / 2;
    const float timer = static_cast<float>(arrow.Timer);
    // A fly time of 0 or less also ends here, which keeps the divisions by it below from meeting
    // zero.
    if (m_ArrowFlyTime <= 0 || arrow.Timer >= m_ArrowFlyTime) {
        // The last frame puts the arrow on its aim point, whatever the frame time.
        MoveTo(arrow.Image, arrow.Aim);
        arrow.Image->SetAngle(dx < 0 ? -m_ArrowFlyAngle : m_ArrowFlyAngle);
        SetArrowState(arrow, ArrowLanded);
        return;
    }
    const float seconds = static_cast<float>(m_ArrowFlyTime) / 1000.0f;
    const float rise = m_Height - arrow.Aim.Y;
    // The arrow starts at the middle of the bottom edge, and v is the upward speed that brings it
    // to the aim height exactly at the end of the flight. For one second and a rise of 300, v is
    // kGravity / 2 + 300; after that second gravity has taken off kGravity / 2, which leaves 300.
    const float v = (seconds * seconds * kGravity / 2 + rise) / seconds;
    // Sideways the speed is even: an aim point 200 from the middle is 100 away from it at half
    // time.
    const float across = std::fabs(dx) * timer / static_cast<float>(m_ArrowFlyTime);
    const float x = dx < 0 ? m_Width / 2 - across : m_Width / 2 + across;
    const float height = timer * v / 1000.0f - (timer / 1000.0f) * (timer / 1000.0f) * kGravity / 2;
    MoveTo(arrow.Image, {x, m_Height - height});
    const float angle = timer * m_ArrowFlyAngle / static_cast<float>(m_ArrowFlyTime);
    arrow.Image->SetAngle(dx < 0 ? -angle : angle);
}

void CShootingRangeMinigame::Land(SArrow& arrow)
{
    const kt::core::CPoint at(arrow.Aim);
    for (STarget& target : m_Targets) {
        // An aim point inside the barrier does not count for that animal, but the search goes on
        // to the others. A missing barrier covers nothing.
        if (target.State != TargetStanding || !Accepts(target.Area, at) || Accepts(target.Barrier, at))
            continue;
        if (kt::misc::anim::CClipObject* element = ElementOf(target))
            element->Pause();
        // Leaving the standing state keeps a second arrow from hitting the same animal, so just
        // one arrow turns it and later releases it.
        target.State = TargetHit;
        arrow.HitTarget = &target;
        PlaySound("sucker");
        SetArrowState(arrow, ArrowShootingDown);
        return;
    }
    SetArrowState(arrow, ArrowStuck);
}

void CShootingRangeMinigame::ShootDown(SArrow& arrow)
{
    kt::misc::anim::CClipObject* element = ElementOf(*arrow.HitTarget);
    const float current = element ? element->GetRotation() : 0.0f;
    // TurnWithTarget adds an angle, so the present rotation is taken off the wanted one: at half
    // time the goal is about 2.356, and from a rotation of 1.0 the step is 1.356. HitTarget was
    // set by Land before this state began.
    TurnWithTarget(arrow, Fraction(static_cast<float>(arrow.Timer), static_cast<float>(m_ShotDownTime)) * kSpin -
                              current);
    if (arrow.Timer >= m_ShotDownTime)
        SetArrowState(arrow, ArrowSwinging);
}

void CShootingRangeMinigame::Swing(SArrow& arrow)
{
    // The angle is added every frame for the length of a swing, and the direction changes with
    // each swing. With num_rotating at 3 the swings go minus, plus, minus, and then the animal
    // falls.
    TurnWithTarget(arrow, arrow.SwingCount % 2 == 1 ? m_RotatingAngle : -m_RotatingAngle);
    if (arrow.Timer < m_RotatingTime)
        return;
    ++arrow.SwingCount;
    // At least one swing, so that a count of 0 still lets the animal fall.
    if (static_cast<uint32_t>(arrow.SwingCount) >= m_NumRotating) {
        arrow.HitTarget->State = TargetFalling;
        SetArrowState(arrow, ArrowFallingWithTarget);
    } else {
        SetArrowState(arrow, ArrowSwinging);
    }
}

// The arrow turns with the animal's element about its centre; without the element it
// stays as it is.
void CShootingRangeMinigame::TurnWithTarget(SArrow& arrow, float angle)
{
    kt::misc::anim::CClipObject* element = ElementOf(*arrow.HitTarget);
    if (!element)
        return;
    const kt::core::CVector2 centre = ElementCentre(*arrow.HitTarget, *element);
    // Moving the arrow around the centre and adding the same angle to its own keeps it stuck at
    // one spot of the animal: after half a turn, an arrow 10 to the right of the centre is 10 to
    // the left.
    MoveTo(arrow.Image, TurnAbout(arrow.Image->GetPosition(), centre, angle));
    element->SetRotation(element->GetRotation() + angle);
    arrow.Image->SetAngle(arrow.Image->GetAngle() + angle);
}

// True once the picture lies below the scene.
bool CShootingRangeMinigame::Fall(SArrow& arrow, float turn)
{
    const kt::core::CVector2 position = arrow.Image->GetPosition();
    // Tested before the move: with a height of 600 and a step of 20, an arrow at 590 goes to 610
    // and answers false, and the next call answers true.
    if (position.Y > m_Height)
        return true;
    MoveTo(arrow.Image, {position.X, position.Y + m_FallingDy});
    arrow.Image->SetAngle(arrow.Image->GetAngle() + turn);
    return false;
}

void CShootingRangeMinigame::UpdateFallingTargets()
{
    int gone = 0;
    for (STarget& target : m_Targets) {
        if (target.State == TargetFalling) {
            const kt::core::CVector2 position = PositionOf(target.Clip);
            // An animal without a clip has nothing to drop and counts as gone at once.
            if (!target.Clip || position.Y > m_Height)
                target.State = TargetGone;
            else
                MoveTo(target.Clip, {position.X, position.Y + m_FallingDy});
        }
        gone += target.State == TargetGone ? 1 : 0;
    }
    // The count stays full in later frames, and arrows still in the air go on after Skip; the flag
    // keeps Complete from running a second time here.
    if (gone == kTargetCount && !m_Finished) {
        m_Finished = true;
        Complete();
        Fade(m_Scope, 0.0f);
        SetSkipEnabled(false);
    }
}

kt::misc::anim::CClipObject* CShootingRangeMinigame::ElementOf(const STarget& target) const
{
    return target.Clip ? target.Clip->GetClipView().FindElement(target.Name.c_str()) : nullptr;
}

kt::core::CVector2 CShootingRangeMinigame::ElementCentre(const STarget& target,
                                                        const kt::misc::anim::CClipObject& element) const
{
    // The clip's position is taken as its middle, so half the size leads back to its corner, from
    // which the element is placed. A clip at (400, 300) sized 200 by 100 with its element at (50,
    // 40) gives (350, 290). The clip must exist, which a non-null result of ElementOf ensures.
    return target.Clip->GetPosition() - target.Clip->GetSize() * 0.5f + element.GetPosition();
}

void CShootingRangeMinigame::FollowAnimals()
{
    for (STarget& target : m_Targets) {
        kt::misc::anim::CClipObject* element = ElementOf(target);
        if (!element || !target.Area)
            continue;
        const int32_t flags = static_cast<int32_t>(element->GetFlags());
        // target.Mirror remembers what was done to the area, so a flip is applied once and not in
        // every frame. When the element turns back, the same mode is applied again, which undoes
        // it.
        if (flags != 0 && target.Mirror == 0) {
            Mirror(target, flags);
            target.Mirror = flags;
        } else if (flags == 0 && target.Mirror != 0) {
            Mirror(target, target.Mirror);
            target.Mirror = 0;
        }
        std::vector<qe::SQuestPoint> points = PointsOf(*target.Area);
        // The shift is worked out anew from the present points each frame, so the mean of the
        // corners lands on the element's centre and errors do not add up.
        const kt::core::CVector2 by = ElementCentre(target, *element) - MeanOf(points);
        for (qe::SQuestPoint& point : points)
            point = {point.X + by.X, point.Y + by.Y};
        target.Area->SetPoints(std::move(points));
    }
}

void CShootingRangeMinigame::Mirror(STarget& target, int32_t mode)
{
    if (!target.Area || (mode != 1 && mode != 2))
        return;
    std::vector<qe::SQuestPoint> points = PointsOf(*target.Area);
    // Mirroring about the mean leaves the mean where it is, so a second call with the same mode
    // restores the points: with a centre at 100, 130 becomes 70 and then 130 again.
    const kt::core::CVector2 centre = MeanOf(points);
    for (qe::SQuestPoint& point : points) {
        if (mode == 1)
            point.X = 2 * centre.X - point.X;
        else
            point.Y = 2 * centre.Y - point.Y;
    }
    target.Area->SetPoints(std::move(points));
}

void CShootingRangeMinigame::Pulse()
{
    m_PulseTimer += static_cast<float>(PuzzleFrameTime());
    kt::misc::anim::CClipObject* element = m_Scope ? m_Scope->GetClipView().FindElement(kScopeElement) : nullptr;
    if (!element)
        return;
    const bool flipped = element->GetFlags() != 0;
    // m_Growing should be the opposite of the element's flip. When the two are equal the pulse has
    // just changed direction, so the flag follows and the timer starts over, giving GetAimRadius
    // the time within the present half.
    if (flipped == m_Growing) {
        m_Growing = !flipped;
        m_PulseTimer = 0.0f;
    }
}

void CShootingRangeMinigame::SaveState(qe::CBinaryWriter& writer)
{
    // Writes just the mirror modes, in target order; LoadState must read the same number in the
    // same order.
    for (const STarget& target : m_Targets)
        writer.WriteInt32(target.Mirror);
}

bool CShootingRangeMinigame::LoadState(qe::CBinaryReader& reader)
{
    // All the values are read before one is used, so a save that is cut short changes no target.
    std::array<int32_t, kTargetCount> modes{};
    for (int32_t& mode : modes)
        mode = reader.ReadInt32();
    if (reader.HasFailed()) {
        LogPuzzleError(*this, "the saved mirror modes are cut short");
        return false;
    }
    for (size_t i = 0; i < m_Targets.size(); ++i) {
        STarget& target = m_Targets[i];
        if (modes[i] == 0 || modes[i] == target.Mirror)
            continue;
        // The area carries exactly the saved mode, and says so, so that the next frame
        // neither mirrors it again nor leaves it mirrored once the animal turns back.
        Mirror(target, target.Mirror);
        // With the area at mode 2 and a saved 1, the call above takes the vertical flip off and
        // this one makes the horizontal one. At mode 0 the call above does nothing.
        Mirror(target, modes[i]);
        target.Mirror = modes[i];
    }
    return true;
}

} // namespace game
