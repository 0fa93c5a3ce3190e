/*
 * Lets the player drag gears onto axles and works out by circle contact which of them the driving
 * gear turns. Init gathers the scene objects and target axles; Activate then lays each gear's
 * outline over its picture, which hit tests, contact tests and fitting depend on. A press stores
 * the gear in m_Dragged, and a release puts it in the store, on an axle or nowhere. Recompute
 * rebuilds the turning flags from scratch and calls Solve once the axles match. From then on
 * m_Solved blocks mouse input while Update waits out the pause before Complete.
 */
#include "game/minigames/puzzles/GearsMinigame.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cmath>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 628;
// Largest gap or overlap at which two gears still count as touching. With radii of 40 and 50,
// centres 75 to 105 apart touch; at 106 they do not.
constexpr float kTouchSlack = 15.0f;
const char* const kLockSound = "lock_key";

using CPolygon = std::vector<kt::core::CVector2>;

// Copies the points, so a caller can move the polygon without changing the scene's area. A null
// area gives an empty polygon.
CPolygon PointsOf(const qe::CAreaObject* area)
{
    CPolygon points;
    const int count = area ? area->GetPointCount() : 0;
    for (int i = 0; i < count; ++i)
        points.emplace_back(area->GetPoints()[i].X, area->GetPoints()[i].Y);
    return points;
}

// The mean of the corner points, not of the surface: (0,0), (10,0), (10,10) and (0,10) give (5,5),
// and corners crowded on one side pull it that way. An empty polygon skips the division by zero.
kt::core::CVector2 Centre(const CPolygon& polygon)
{
    kt::core::CVector2 sum;
    for (const kt::core::CVector2& point : polygon)
        sum = sum + point;
    return polygon.empty() ? sum : sum / static_cast<float>(polygon.size());
}

void Move(CPolygon& polygon, const kt::core::CVector2& by)
{
    for (kt::core::CVector2& point : polygon)
        point = point + by;
}

float Distance(const kt::core::CVector2& a, const kt::core::CVector2& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// Even-odd crossings of a ray to the right; a polygon of fewer than 3 points holds nothing.
bool Inside(const CPolygon& polygon, const kt::core::CVector2& point)
{
    if (polygon.size() < 3)
        return false;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const kt::core::CVector2& a = polygon[i];
        const kt::core::CVector2& b = polygon[j];
        // The first test passes only if the edge has one end above the point's height and one not,
        // so a flat edge is skipped and b.Y - a.Y cannot be 0. For the edge (0,0) to (10,10) and
        // the point (2,5) the crossing lies at X = 5, right of 2, and flips the result.
        if ((a.Y > point.Y) != (b.Y > point.Y) && point.X < (b.X - a.X) * (point.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

// Tries the corners of points against outline and not the reverse, so the order of the arguments
// matters.
bool AnyInside(const CPolygon& outline, const CPolygon& points)
{
    for (const kt::core::CVector2& point : points) {
        if (Inside(outline, point))
            return true;
    }
    return false;
}

} // namespace

CGearsMinigame::CGearsMinigame()
{
    SetTaskText(kTaskText);
}

void CGearsMinigame::Init()
{
    RunBlockCommands();
    const qe::CScene* scene = GetScene();
    if (scene) {
        // The data counts from 1 and the array from 0: gear_static1, gear1 and area_1 fill
        // m_Gears[0].
        for (int n = 1; n <= kGears; ++n) {
            SGear& gear = m_Gears[static_cast<size_t>(n - 1)];
            const std::string number = std::to_string(n);
            gear.Still = scene->GetImage(("gear_static" + number).c_str());
            gear.Turning = scene->GetClip(("gear" + number).c_str());
            gear.Outline = PointsOf(scene->GetArea(("area_" + number).c_str()));
        }
        m_LastStill = scene->GetImage("gear_static_last");
        m_LastTurning = scene->GetClip("gear_last");
        m_StaticAreas = {scene->GetArea("static_area_1"), scene->GetArea("static_area_2")};
        qe::CGroupObject* pivots = scene->GetGroup("pivots");
        // The axles use the same area_N names as the gear outlines above, so they are looked up in
        // the pivots group and not in the scene.
        for (int k = 1; k <= kAxles; ++k)
            m_Axles[static_cast<size_t>(k - 1)] = pivots ? pivots->GetArea(("area_" + std::to_string(k)).c_str()) : nullptr;
        m_Store = scene->GetArea("gears_store_area");
        m_Driver = scene->GetArea("begin_rotating_area");
        m_Background = scene->GetClip("background_active");
        // Only solving shows these: a game saved in the pause after the last gear
        // restarts with them as the data starts them.
        RestoreStartPicture(m_LastStill);
        RestoreStartPicture(m_LastTurning);
        RestoreStartPicture(m_Background);
    }
    const needs::SGearsArguments arguments = ReadPuzzleArguments(*this, needs::ReadGearsArguments);
    // Recompute compares this with the index PlaceOnAxle stores, so it has to count axles from 0
    // too, or be kNoAxle for a gear without a target.
    for (size_t k = 0; k < m_Gears.size(); ++k)
        m_Gears[k].TargetAxle = arguments.Axles[k];
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "gear_pivots") == 0)
            continue; // read above
        else if (std::strcmp(name, "after_completing_time") == 0)
            ReadIntParameter(value, m_Pause, name, GetMinigameName());
        else if (!ReadSkipParameter(name, value))
            ReadPrevSceneParameter(name, value);
    }
    // Set last: until then Activate leaves the gears alone, as their pictures and outlines are not
    // filled in yet.
    m_Initialised = true;
}

qe::CSceneObject* CGearsMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Gears[0].Still;
}

// Shifts the outline so that the mean of its corners falls on the picture's position. With the
// mean at (100,100) and the picture at (130,90) every corner moves by (30,-10). Calling it again
// without moving the picture changes nothing, so it can be repeated freely.
void CGearsMinigame::Align(SGear& gear)
{
    if (gear.Still && !gear.Outline.empty())
        Move(gear.Outline, PositionOf(gear.Still) - Centre(gear.Outline));
}

void CGearsMinigame::ShowGear(SGear& gear)
{
    if (gear.IsTurning) {
        ShowObject(gear.Turning);
        HideObject(gear.Still);
    } else {
        HideObject(gear.Turning);
        ShowObject(gear.Still);
    }
}

void CGearsMinigame::Activate(qe::CSceneView* view)
{
    CMinigame::Activate(view);
    // The host may show the scene before the block has called Init.
    if (!m_Initialised)
        return;
    for (SGear& gear : m_Gears) {
        Align(gear);
        // The dragged gear's picture belongs to the cursor at this moment, so its visibility is
        // left as it is.
        if (&gear != m_Dragged)
            ShowGear(gear);
    }
}

// Treats both gears as circles: the radius is the distance from the picture's position to the
// first outline corner. This holds only while the outline is aligned with the picture, so Align
// has to follow a move. Circles that overlap by more than the slack do not touch either.
bool CGearsMinigame::Touches(const SGear& a, const SGear& b) const
{
    if (a.Outline.empty() || b.Outline.empty())
        return false;
    const kt::core::CVector2 ca = PositionOf(a.Still);
    const kt::core::CVector2 cb = PositionOf(b.Still);
    const float ra = Distance(ca, a.Outline.front());
    const float rb = Distance(cb, b.Outline.front());
    return std::fabs(Distance(ca, cb) - ra - rb) <= kTouchSlack;
}

// The same circle test as Touches, but the driver is a plain area: its position is the centre and
// its first point lies on the rim.
bool CGearsMinigame::TouchesDriver(const SGear& gear) const
{
    if (!m_Driver || m_Driver->GetPointCount() == 0 || gear.Outline.empty())
        return false;
    const kt::core::CVector2 centre = m_Driver->GetPosition();
    const kt::core::CVector2 rim(m_Driver->GetPoints()[0].X, m_Driver->GetPoints()[0].Y);
    const kt::core::CVector2 gearCentre = PositionOf(gear.Still);
    return std::fabs(Distance(centre, gearCentre) - Distance(centre, rim) - Distance(gearCentre, gear.Outline.front())) <=
           kTouchSlack;
}

// Walks depth first through the gears in contact. IsTurning doubles as the visited mark and is set
// before the recursive call, so two gears touching each other cannot call back and forth forever.
void CGearsMinigame::Spread(const SGear& from)
{
    for (SGear& gear : m_Gears) {
        if (&gear == &from || gear.IsTurning || &gear == m_Dragged || !Touches(from, gear))
            continue;
        gear.IsTurning = true;
        Spread(gear);
    }
}

void CGearsMinigame::Recompute()
{
    // Flags are cleared for all gears before any is set. Otherwise a gear cut off from the driver
    // would keep turning, and Spread would skip it as already visited.
    for (SGear& gear : m_Gears) {
        gear.IsTurning = false;
        ShowGear(gear);
    }
    for (SGear& gear : m_Gears) {
        if (&gear == m_Dragged || !TouchesDriver(gear))
            continue;
        gear.IsTurning = true;
        Spread(gear);
    }
    for (SGear& gear : m_Gears)
        ShowGear(gear);
    bool solved = true;
    // Without the kNoAxle check a gear that has no target and lies on no axle would compare equal
    // and count as placed.
    for (const SGear& gear : m_Gears)
        solved = solved && gear.TargetAxle != kNoAxle && gear.Axle == gear.TargetAxle;
    if (solved)
        Solve();
}

void CGearsMinigame::Solve()
{
    // Skip can get here twice, through Recompute and directly, so the second call must do nothing.
    if (m_Solved)
        return;
    ShowObject(m_LastTurning);
    HideObject(m_LastStill);
    ShowObject(m_Background);
    if (m_Background)
        m_Background->Play();
    m_Solved = true;
    SetSkipEnabled(false);
    SetCloseButtonFrame(0);
}

// Tries a copy of the outline at the axle, leaving the gear itself where it is. The place is
// refused if a corner of another axle's area, another gear's outline or a static area falls inside
// the copy, or if another gear already holds the axle.
bool CGearsMinigame::Fits(const SGear& gear, int axle) const
{
    CPolygon outline = gear.Outline;
    Move(outline, PositionOf(m_Axles[static_cast<size_t>(axle)]) - Centre(outline));
    for (int other = 0; other < kAxles; ++other) {
        if (other != axle && AnyInside(outline, PointsOf(m_Axles[static_cast<size_t>(other)])))
            return false;
    }
    for (const SGear& other : m_Gears) {
        if (&other == &gear)
            continue;
        if (other.Axle == axle || AnyInside(outline, other.Outline))
            return false;
    }
    for (const qe::CAreaObject* area : m_StaticAreas) {
        if (AnyInside(outline, PointsOf(area)))
            return false;
    }
    return true;
}

void CGearsMinigame::PlaceOnAxle(SGear& gear, int axle)
{
    const kt::core::CVector2 position = PositionOf(m_Axles[static_cast<size_t>(axle)]);
    MoveTo(gear.Still, position);
    MoveTo(gear.Turning, position);
    // Has to come after the still picture has moved, since Align reads its position. Turning flags
    // are not updated here; the callers run Recompute once their gears are placed.
    Align(gear);
    gear.Axle = axle;
}

bool CGearsMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    const kt::core::CVector2 at(static_cast<float>(point.X), static_cast<float>(point.Y));
    for (SGear& gear : m_Gears) {
        if (!Inside(gear.Outline, at))
            continue;
        // Set before Recompute, so that the lifted gear is left out and the gears it was driving
        // come to a stop.
        m_Dragged = &gear;
        HideObject(gear.Still);
        HideObject(gear.Turning);
        Recompute();
        TakeOnCursor(gear.Still, true);
        return true;
    }
    return false;
}

bool CGearsMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Solved || m_Dragged)
        return true;
    const kt::core::CVector2 at(static_cast<float>(point.X), static_cast<float>(point.Y));
    for (const SGear& gear : m_Gears) {
        if (Inside(gear.Outline, at)) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}

bool CGearsMinigame::OnMouseUp(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    if (!m_Dragged)
        return false;
    SGear& gear = *m_Dragged;
    ReleaseCursor();
    ShowGear(gear);
    if (Accepts(m_Store, point)) {
        // Put aside exactly where it was let go.
        gear.Axle = kNoAxle;
        MoveTo(gear.Still, {static_cast<float>(point.X), static_cast<float>(point.Y)});
        Align(gear);
        // Returns without Recompute: the press already rebuilt the turning flags without this
        // gear, and they stand.
        m_Dragged = nullptr;
        return true;
    }
    // The first axle that accepts the point and has room wins. If none does, the loop leaves
    // gear.Axle and the outline untouched.
    for (int axle = 0; axle < kAxles; ++axle) {
        if (!Accepts(m_Axles[static_cast<size_t>(axle)], point) || !Fits(gear, axle))
            continue;
        PlaceOnAxle(gear, axle);
        PlaySound(kLockSound);
        break;
    }
    // Cleared before Recompute, which passes over the dragged gear and would not turn the one just
    // placed.
    m_Dragged = nullptr;
    Recompute();
    return true;
}

void CGearsMinigame::Skip()
{
    if (m_Solved)
        return;
    // A gear still held is let go first, or Recompute would leave it out of the turning gears.
    if (m_Dragged) {
        ReleaseCursor();
        m_Dragged = nullptr;
    }
    for (SGear& gear : m_Gears) {
        if (gear.TargetAxle != kNoAxle)
            PlaceOnAxle(gear, gear.TargetAxle);
    }
    Recompute();
    // Data without every target axle is solved all the same.
    Solve();
}

void CGearsMinigame::Update()
{
    if (!m_Solved || IsCompleted())
        return;
    // Counts from the solving on. With a pause of 1000 and frames of 400 the sum goes 400, 800,
    // 1200 and the third update completes; a pause of 0 completes on the first.
    m_SinceSolved += PuzzleFrameTime();
    if (m_SinceSolved >= m_Pause)
        Complete();
}

} // namespace game
