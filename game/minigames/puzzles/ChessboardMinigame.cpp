/*
 * Lets the player turn loose picture parts where they lie and carry them to their spots on a
 * board. Init ties each part to its pictures and click area. A press then marks a part, a move
 * makes the press a drag, and the release either turns the part or drops it; a drop with the right
 * place and turns locks it. Skipping leaves the playing state for a timed fade and a wait, both
 * run by Update. Loading learns from the board pictures which parts are in, so the pictures must
 * be bound before it.
 */
#include "game/minigames/puzzles/ChessboardMinigame.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Scene.h"

#include <cmath>
#include <cstring>
#include <string>

namespace game {

namespace {

constexpr int kTaskText = 626;
// Angles are in radians: a quarter turn is half of pi, a full turn twice pi.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kFullTurn = 6.2831855f;

// The bound holds for each axis on its own and includes the limit, so the zone is a square: an
// offset of (30, 30) is near, (31, 0) is not.
bool Near(const kt::core::CVector2& a, const kt::core::CVector2& b)
{
    return std::fabs(a.X - b.X) <= CChessboardMinigame::kSnapDistance &&
           std::fabs(a.Y - b.Y) <= CChessboardMinigame::kSnapDistance;
}

// Returns a copy, which the callers change and hand back through SetPoints. An area without a
// point array gives an empty list.
std::vector<qe::SQuestPoint> PointsOf(const qe::CAreaObject& area)
{
    const qe::SQuestPoint* points = area.GetPoints();
    return points ? std::vector<qe::SQuestPoint>(points, points + area.GetPointCount()) : std::vector<qe::SQuestPoint>();
}

// A quarter turn of the area about a centre: (x, y) -> (cx - (y - cy), cy + (x - cx)).
void TurnArea(qe::CAreaObject* area, const kt::core::CVector2& centre)
{
    if (!area)
        return;
    std::vector<qe::SQuestPoint> points = PointsOf(*area);
    // Both new coordinates are worked out from the old ones before the point is assigned. About
    // centre (100, 100), the point (110, 100) goes to (100, 110).
    for (qe::SQuestPoint& point : points)
        point = {centre.X - (point.Y - centre.Y), centre.Y + (point.X - centre.X)};
    area->SetPoints(std::move(points));
}

// Moves the area's points so that their mean lies on the point.
void AlignArea(qe::CAreaObject* area, const kt::core::CVector2& to)
{
    if (!area || area->GetPointCount() == 0)
        return;
    // With the mean at (180, 160) and a target of (200, 150) every point moves by (20, -10), so
    // the shape is kept.
    const kt::core::CVector2 by = to - area->GetPosition();
    std::vector<qe::SQuestPoint> points = PointsOf(*area);
    for (qe::SQuestPoint& point : points)
        point = {point.X + by.X, point.Y + by.Y};
    area->SetPoints(std::move(points));
}

} // namespace

CChessboardMinigame::CChessboardMinigame()
{
    SetTaskText(kTaskText);
}

void CChessboardMinigame::Init()
{
    RunBlockCommands();
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* in = scene->GetGroup("in");
        qe::CGroupObject* out = scene->GetGroup("out");
        qe::CGroupObject* areas = scene->GetGroup("out_areas");
        qe::CGroupObject* glows = scene->GetGroup("glows");
        for (int k = 1; k <= kPartCount; ++k) {
            const std::string number = std::to_string(k);
            // Objects are numbered from 1 and the array from 0: pictures "1" and "shadow_1" belong
            // to m_Parts[0].
            SPart& part = m_Parts[static_cast<size_t>(k - 1)];
            part.Board = in ? in->GetImage(number.c_str()) : nullptr;
            part.Shadow = in ? in->GetImage(("shadow_" + number).c_str()) : nullptr;
            part.Loose = out ? out->GetImage(number.c_str()) : nullptr;
            part.Area = areas ? areas->GetArea(number.c_str()) : nullptr;
            part.Glow = glows ? glows->GetImage(number.c_str()) : nullptr;
            // Lit only while a part is carried, and nothing is carried at the start: a
            // game saved during a drag would come back with it lit.
            HideObject(part.Glow);
        }
        m_ActiveArea = scene->GetArea("active_area");
    }
    const needs::SChessboardArguments arguments = ReadPuzzleArguments(*this, needs::ReadChessboardArguments);
    for (size_t k = 0; k < m_Parts.size(); ++k)
        m_Parts[k].TurnsNeeded = arguments.Turns[k];
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        // Passed over by name so that it does not fall through to ReadSkipParameter below.
        if (std::strcmp(name, "parts_need_rotate") == 0)
            continue; // read above
        else if (std::strcmp(name, "skip_waiting_time") == 0)
            ReadIntParameter(value, m_SkipWaitingTime, name, GetMinigameName());
        else if (std::strcmp(name, "skip_fading_time") == 0)
            ReadIntParameter(value, m_SkipFadingTime, name, GetMinigameName());
        else
            ReadSkipParameter(name, value);
    }
}

qe::CSceneObject* CChessboardMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Parts[0].Board;
}

// Finds the part between press and release. A placed part is passed over, and null means that
// nothing is held.
CChessboardMinigame::SPart* CChessboardMinigame::PressedPart()
{
    for (SPart& part : m_Parts) {
        if (part.Press && !part.Placed)
            return &part;
    }
    return nullptr;
}

bool CChessboardMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State != StatePlaying)
        return false;
    // Where the areas of loose parts overlap, the one with the lowest index takes the press.
    for (SPart& part : m_Parts) {
        if (!part.Placed && Accepts(part.Area, point)) {
            part.Press = point;
            PlaySound("click03");
            break;
        }
    }
    return false;
}

bool CChessboardMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_State != StatePlaying)
        return false;
    if (SPart* part = PressedPart()) {
        // The first move after a press starts the drag, however short it is; from then on the
        // release is a drop and no longer a turn.
        if (!part->Dragging) {
            part->Dragging = true;
            TakeOnCursor(part->Loose, true, nullptr, part->Loose ? part->Loose->GetAngle() : 0.0f);
        }
        // The glow goes by the pointer's distance alone. It also lights for a part with the wrong
        // turns, which Drop then leaves loose.
        if (Near(kt::core::CVector2(point), PositionOf(part->Board)))
            ShowObject(part->Glow);
        else
            HideObject(part->Glow);
        return true;
    }
    for (SPart& part : m_Parts) {
        if (!part.Placed && Accepts(part.Area, point)) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}

bool CChessboardMinigame::OnMouseUp(const kt::core::CPoint& point)
{
    if (m_State != StatePlaying)
        return false;
    SPart* part = PressedPart();
    if (!part)
        return false;
    // A part carried away and back is dropped, not turned: a turn would leave its
    // picture on the cursor.
    if (point == *part->Press && !part->Dragging)
        Turn(*part);
    else
        Drop(*part, point);
    return true;
}

// Turns area, picture and count together, so that clicks keep landing on the part as it is shown.
// SetTurns relies on this to replay saved turns.
void CChessboardMinigame::Turn(SPart& part)
{
    part.Press.reset();
    // The count wraps: a fourth turn takes 3 back to 0, the same as an unturned part.
    part.TurnsMade = (part.TurnsMade + 1) % 4;
    TurnArea(part.Area, PositionOf(part.Loose));
    if (part.Loose) {
        float angle = part.Loose->GetAngle() + kQuarterTurn;
        // Keeps the angle from growing with every click: from about 6.28 a further quarter gives
        // 7.85, which comes back to 1.57.
        if (angle > kFullTurn)
            angle -= kFullTurn;
        part.Loose->SetAngle(angle);
    }
}

void CChessboardMinigame::Drop(SPart& part, const kt::core::CPoint& point)
{
    part.Press.reset();
    HideObject(part.Glow);
    part.Dragging = false;
    if (part.Loose) {
        // Kept so that a drop outside the active area can put both the picture and its area back.
        const kt::core::CVector2 from = part.Loose->GetPosition();
        part.Loose->SetPosition(static_cast<float>(point.X), static_cast<float>(point.Y));
        // The area has to follow the picture before the test below, which looks at the area's
        // points.
        AlignArea(part.Area, part.Loose->GetPosition());
        if (!InsideActiveArea(part.Area)) {
            part.Loose->SetPosition(from.X, from.Y);
            AlignArea(part.Area, from);
        }
        // Judged after a possible return, so a refused drop is measured from the old place. The
        // turns must match exactly: a part that needs 3 and has been turned four times stands at 0
        // and stays loose.
        if (Near(part.Loose->GetPosition(), PositionOf(part.Board)) && part.TurnsMade == part.TurnsNeeded)
            Place(part);
    }
    bool all = true;
    for (const SPart& each : m_Parts)
        all = all && each.Placed;
    if (all) {
        Complete();
        SetSkipEnabled(false);
    }
    ReleaseCursor();
}

// Each corner of the part's area must hit the active area; one corner outside refuses the drop. If
// either area is missing, or the part's area has no points, there is no limit.
bool CChessboardMinigame::InsideActiveArea(const qe::CAreaObject* area) const
{
    if (!area || !m_ActiveArea)
        return true;
    const qe::SQuestPoint* points = area->GetPoints();
    for (int i = 0; i < area->GetPointCount(); ++i) {
        if (!m_ActiveArea->HitTest(kt::core::CPoint(kt::core::CVector2(points[i].X, points[i].Y))))
            return false;
    }
    return true;
}

// The shown board picture is also the record of the placement: LoadState takes a part as in when
// that picture is not hidden.
void CChessboardMinigame::Place(SPart& part)
{
    Fade(part.Loose, 0.0f);
    ShowObject(part.Board);
    ShowObject(part.Shadow);
    part.Placed = true;
}

void CChessboardMinigame::Update()
{
    if (m_State == StateSkipFading) {
        // Placed parts are left out, since their board pictures already show and must not start
        // again from nothing.
        const auto fadeUnplaced = [this](float x) {
            for (SPart& part : m_Parts) {
                if (part.Placed)
                    continue;
                Fade(part.Loose, 1.0f - x);
                Fade(part.Board, x);
            }
        };
        // Drawn before the time is added. With a fade of 100 and frames of 40 the steps are 0, 0.4
        // and 0.8; the third frame brings the timer to 120 and goes on to the full picture.
        fadeUnplaced(Fraction(static_cast<float>(m_Timer), static_cast<float>(m_SkipFadingTime)));
        m_Timer += PuzzleFrameTime();
        if (m_Timer >= m_SkipFadingTime) {
            // The frame's opacities trail its time: the fade's end is shown here.
            fadeUnplaced(1.0f);
            m_State = StateSkipWaiting;
            m_Timer = 0;
        }
    } else if (m_State == StateSkipWaiting) {
        m_Timer += PuzzleFrameTime();
        if (m_Timer >= m_SkipWaitingTime) {
            Complete();
            // Leaving the waiting state keeps later updates from completing the puzzle again.
            m_State = StateFinished;
        }
    }
}

void CChessboardMinigame::Skip()
{
    // A part pressed or carried is let go where it lay; the fade takes it in from there.
    if (SPart* part = PressedPart()) {
        part->Press.reset();
        HideObject(part->Glow);
        if (part->Dragging)
            ReleaseCursor();
        part->Dragging = false;
    }
    // The mouse handlers act in StatePlaying alone, so no part can be pressed or dropped once the
    // fade begins.
    m_State = StateSkipFading;
    m_Timer = 0;
    for (SPart& part : m_Parts) {
        if (!part.Placed)
            ShowFaded(part.Board, 0.0f);
    }
}

// The counts go out in the order of m_Parts, and LoadState reads them back in that order, so a
// change of order would give old saves to the wrong parts.
void CChessboardMinigame::SaveState(qe::CBinaryWriter& writer)
{
    for (const SPart& part : m_Parts)
        writer.WriteInt32(part.TurnsMade);
}

bool CChessboardMinigame::LoadState(qe::CBinaryReader& reader)
{
    // All counts are read and checked before a part is touched; a refused save leaves the parts as
    // they were.
    std::array<int32_t, kPartCount> turns{};
    for (int32_t& count : turns) {
        count = reader.ReadInt32();
        if (reader.HasFailed() || count < 0 || count > 3) {
            kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                             "mini-game '%s': saved turns refused", GetMinigameName());
            return false;
        }
    }
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        SPart& part = m_Parts[i];
        SetTurns(part, turns[i]);
        // The level keeps the board picture shown; the part is in. Its shadow stays as the
        // level kept it: a part the skip faded in casts none.
        if (part.Board && !part.Board->HasStateFlags(qe::CSceneObject::StateHidden)) {
            Fade(part.Loose, 0.0f);
            part.Placed = true;
        }
    }
    // A save written during the skip's fade shows every part in: the puzzle ends as the
    // skip would have.
    if (std::all_of(m_Parts.begin(), m_Parts.end(), [](const SPart& part) { return part.Placed; })) {
        // Update then runs the whole waiting time from 0 and calls Complete at its end.
        m_State = StateSkipWaiting;
        m_Timer = 0;
    }
    return true;
}

void CChessboardMinigame::SetTurns(SPart& part, int turns)
{
    if (part.Area)
        part.Area->SetPoints({});
    part.TurnsMade = 0;
    // Each saved turn is made through Turn: 3 of them add about 4.71 to the angle and leave
    // TurnsMade at 3.
    for (int i = 0; i < turns; ++i) {
        part.Press = kt::core::CPoint();
        Turn(part);
    }
}

} // namespace game
