/*
 * Lets the player drag stones onto their places and cross-fades a placed stone into its finished
 * picture. A press picks a stone up and puts it on the cursor; the release moves it, checks it
 * against the working area and its place, and may start its fade. Update runs those fades and
 * completes the puzzle once the stones are placed and the last fade has ended. Skip takes another
 * way there: it fades the unplaced stones together, waits, then completes.
 */
#include "game/minigames/puzzles/SkeletonMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

constexpr int kTaskText = 633;
const char* const kPlacedSound = "stone_pazzle";

// The two opacities add up to 1: with finished at 0.25 the stone gets 0.75 and the finished
// picture 0.25.
void FadeAcross(const CSkeletonMinigame::SPart& part, float finished)
{
    Fade(part.Stone, 1.0f - finished);
    Fade(part.Finished, finished);
}

} // namespace

CSkeletonMinigame::CSkeletonMinigame()
{
    SetTaskText(kTaskText);
}

void CSkeletonMinigame::Init()
{
    if (const qe::CScene* scene = GetScene()) {
        m_WorkingArea = scene->GetArea("active_area");
        qe::CGroupObject* complete = scene->GetGroup("complete");
        // The scene counts from 1 and the array from 0, so "part_1" fills m_Parts[0]. A missing
        // group leaves that part's pointers null and the loop goes on.
        for (int k = 1; k <= kPartCount; ++k) {
            SPart& part = m_Parts[static_cast<size_t>(k - 1)];
            qe::CGroupObject* group = scene->GetGroup(("part_" + std::to_string(k)).c_str());
            if (group) {
                part.Stone = group->GetImage("original");
                part.StoneArea = group->GetArea("original_area");
                part.Place = group->GetArea("complete_area");
            }
            part.Finished = complete ? complete->GetImage(std::to_string(k).c_str()) : nullptr;
            HideObject(part.Finished);
        }
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        // A name that is neither of the two times is offered to the skip parameters. A time the
        // data leave out stays 0.
        if (!ReadIntParameters(*this, *parameter,
                               {{"fading_time", &m_FadingTime}, {"skip_waiting_time", &m_SkipWaitingTime}}))
            ReadSkipParameter(parameter->Name.GetText(), parameter->Value.GetText());
    }
}

qe::CSceneObject* CSkeletonMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_WorkingArea;
}

void CSkeletonMinigame::Skip()
{
    if (m_Phase != PhasePlaying || m_Done)
        return;
    // A stone on the pointer goes back into the scene first.
    EndDrag();
    m_Phase = PhaseSkipFade;
    m_SkipTimer = 0;
    // Placed parts already show their finished picture, and one still fading goes on with its own
    // timer in Update.
    for (SPart& part : m_Parts) {
        if (!part.Placed)
            ShowObject(part.Finished);
    }
}

bool CSkeletonMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Phase != PhasePlaying || m_Done || m_Dragged)
        return false;
    // Where stones overlap, the one with the lowest number is taken.
    auto part = std::find_if(m_Parts.begin(), m_Parts.end(),
                             [&point](const SPart& each) { return !each.Placed && Accepts(each.Stone, point); });
    if (part == m_Parts.end())
        return false;
    m_Dragged = &*part;
    TakeOnCursor(part->Stone, true);
    m_PressPoint = point;
    m_PickUpPosition = PositionOf(part->Stone);
    return true;
}

bool CSkeletonMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Phase != PhasePlaying || m_Done || m_Dragged)
        return false;
    for (const SPart& part : m_Parts) {
        if (!part.Placed && Accepts(part.Stone, point)) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}

// Only the corners are tested, not the edges between them. With the area at (100, 100) and the
// stone at (130, 90) the offset is (30, -10), so a corner at (110, 120) is tested at (140, 110). A
// part without an area counts as inside.
bool CSkeletonMinigame::CentreStoneArea(SPart& part)
{
    if (!part.StoneArea)
        return true;
    // The data's points stay; the offset carries them to the stone.
    part.StoneAreaOffset = PositionOf(part.Stone) - part.StoneArea->GetPosition();
    const qe::SQuestPoint* points = part.StoneArea->GetPoints();
    for (int i = 0; i < part.StoneArea->GetPointCount(); ++i) {
        const kt::core::CPoint at(static_cast<int>(points[i].X + part.StoneAreaOffset.X),
                                  static_cast<int>(points[i].Y + part.StoneAreaOffset.Y));
        if (!Accepts(m_WorkingArea, at))
            return false;
    }
    return true;
}

void CSkeletonMinigame::MoveStone(SPart& part, const kt::core::CVector2& position)
{
    if (part.Stone)
        part.Stone->SetPosition(position.X, position.Y);
}

bool CSkeletonMinigame::OnMouseUp(const kt::core::CPoint& point)
{
    if (m_Phase != PhasePlaying || m_Done || !m_Dragged)
        return false;
    SPart& part = *m_Dragged;
    // A release exactly where the press was is a plain click: the stone is not moved or judged,
    // just let go.
    if (!(point == m_PressPoint)) {
        MoveStone(part, {static_cast<float>(point.X), static_cast<float>(point.Y)});
        if (!CentreStoneArea(part)) {
            MoveStone(part, m_PickUpPosition);
            // The offset still belongs to the refused spot and has to be worked out again.
            CentreStoneArea(part);
        }
        const kt::core::CVector2 offset = PositionOf(part.Stone) - PositionOf(part.Place);
        // The distance holds for X and Y apart, so the zone is a square: an offset of (30, -30)
        // places the stone, (31, 0) does not.
        if (part.Place && std::fabs(offset.X) <= kPlaceDistance && std::fabs(offset.Y) <= kPlaceDistance) {
            // A timer holding 0 is a running fade; an empty one means no fade.
            part.FadeTimer = 0;
            part.Placed = true;
            ShowObject(part.Finished);
            PlaySound(kPlacedSound);
        }
    }
    EndDrag();
    return false;
}

void CSkeletonMinigame::EndDrag()
{
    if (!m_Dragged)
        return;
    m_Dragged = nullptr;
    m_PressPoint = kt::core::CPoint();
    m_PickUpPosition = kt::core::CVector2();
    ReleaseCursor();
}

void CSkeletonMinigame::FinishOnce()
{
    // Once this is set, Update, Skip and the mouse handlers return at once, so Complete is not
    // called again from here.
    m_Done = true;
    Complete();
}

void CSkeletonMinigame::Update()
{
    if (m_Done)
        return;
    const int dt = PuzzleFrameTime();
    for (SPart& part : m_Parts) {
        if (!part.FadeTimer)
            continue;
        *part.FadeTimer += dt;
        FadeAcross(part, Fraction(static_cast<float>(*part.FadeTimer), static_cast<float>(m_FadingTime)));
        if (*part.FadeTimer >= m_FadingTime)
            part.FadeTimer.reset();
    }
    switch (m_Phase) {
    case PhasePlaying:
        // Waiting for the timers lets the last stone's fade play out before the puzzle completes.
        if (std::all_of(m_Parts.begin(), m_Parts.end(), [](const SPart& part) { return part.Placed && !part.FadeTimer; })) {
            FinishOnce();
            SetSkipEnabled(false);
        }
        break;
    case PhaseSkipFade: {
        const auto fadeUnplaced = [this](float a) {
            for (SPart& part : m_Parts) {
                if (!part.Placed)
                    FadeAcross(part, a);
            }
        };
        fadeUnplaced(Fraction(static_cast<float>(m_SkipTimer), static_cast<float>(m_FadingTime)));
        m_SkipTimer += dt;
        if (m_SkipTimer >= m_FadingTime) {
            // The frame's opacities trail its time: the fade's end is shown here.
            fadeUnplaced(1.0f);
            m_Phase = PhaseSkipWait;
            m_SkipTimer = 0;
        }
        break;
    }
    case PhaseSkipWait:
        m_SkipTimer += dt;
        if (m_SkipTimer >= m_SkipWaitingTime)
            FinishOnce();
        break;
    }
}

} // namespace game
