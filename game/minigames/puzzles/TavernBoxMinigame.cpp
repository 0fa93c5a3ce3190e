/*
 * Runs a box of linked latches that all start open and must all be closed. A click changes the
 * logical Open flags at once, and Update then cross-fades the pictures to match before testing for
 * the solution. The phase gates everything: clicks and hover glows work only in PhaseIdle, while a
 * flip, a skip fade and the closing wait take turns with one timer. A solved board and a skipped
 * one both pass through PhaseCompleting, where Complete is called after a delay.
 */
#include "game/minigames/puzzles/TavernBoxMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace game {

namespace {

constexpr int kTaskText = 860;
const char* const kClickSound = "click03";

} // namespace

CTavernBoxMinigame::CTavernBoxMinigame()
{
    SetTaskText(kTaskText);
}

void CTavernBoxMinigame::Init()
{
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* areas = scene->GetGroup("areas");
        for (int n = 1; n <= kLatchCount; ++n) {
            // Latch n is put together from the groups "open_latch_n" and "close_latch_n" and the
            // area named n. A group that is not found leaves its pictures null.
            SLatch& latch = m_Latches[static_cast<size_t>(n - 1)];
            const std::string number = std::to_string(n);
            qe::CGroupObject* open = scene->GetGroup(("open_latch_" + number).c_str());
            qe::CGroupObject* closed = scene->GetGroup(("close_latch_" + number).c_str());
            if (open) {
                latch.Latch = open->GetImage("latch");
                latch.OpenGlow = open->GetImage("glow");
            }
            if (closed) {
                latch.ButtonUp = closed->GetImage("button_up");
                latch.Button = closed->GetImage("button");
                latch.ClosedGlow = closed->GetImage("glow");
            }
            latch.Area = areas ? areas->GetArea(number.c_str()) : nullptr;
            // These pictures must agree with Open, which starts true: the latch is drawn, the
            // buttons are at zero alpha for ShowOpen to fade in, and neither glow shows.
            ShowObject(latch.Latch);
            HideObject(latch.OpenGlow);
            ShowFaded(latch.ButtonUp, 0.0f);
            ShowFaded(latch.Button, 0.0f);
            HideObject(latch.ClosedGlow);
        }
    }
    const needs::STavernBoxArguments arguments = ReadPuzzleArguments(*this, needs::ReadTavernBoxArguments);
    for (size_t n = 0; n < m_Latches.size(); ++n)
        m_Latches[n].Links = arguments.Links[n];
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strstr(name, "_links"))
            continue; // read above
        else if (!ReadIntParameters(*this, *parameter,
                                    {{"fading_time", &m_FadingTime}, {"after_completing_time", &m_AfterCompletingTime}}))
            ReadSkipParameter(name, value);
    }
}

// The hint is the first latch, whether it is open or closed.
qe::CSceneObject* CTavernBoxMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Latches[0].Area;
}

void CTavernBoxMinigame::Skip()
{
    // Once the box is completing there is nothing left to skip. The timer restarts because a flip
    // may already have used part of it.
    if (m_Phase == PhaseIdle || m_Phase == PhaseFlipping) {
        m_Phase = PhaseSkipFade;
        m_Timer = 0;
    }
}

int CTavernBoxMinigame::LatchAt(const kt::core::CPoint& point)
{
    for (int i = 0; i < kLatchCount; ++i) {
        if (Accepts(m_Latches[static_cast<size_t>(i)].Area, point))
            return i;
    }
    return -1;
}

// CurrentGlow follows Open, so only the glow for the latch's present state is hidden.
void CTavernBoxMinigame::HideGlows()
{
    for (SLatch& latch : m_Latches)
        HideObject(latch.CurrentGlow());
}

// Changes the state immediately; Animating tells UpdateFlip which pictures still have to catch up.
void CTavernBoxMinigame::Flip(SLatch& latch)
{
    latch.Animating = true;
    latch.Open = !latch.Open;
}

bool CTavernBoxMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Phase != PhaseIdle)
        return false;
    const int index = LatchAt(point);
    if (index < 0)
        return false;
    // Must come before Flip: once Open changes, CurrentGlow returns the other glow and the one lit
    // by hovering would stay on.
    HideGlows();
    SLatch& latch = m_Latches[static_cast<size_t>(index)];
    Flip(latch);
    // Only the clicked latch's own links: a link's links are not followed.
    for (int link : latch.Links) {
        // A link of -1 is absent. Other values index m_Latches directly, so they must lie from 0
        // to 5. A latch flipped twice by one click ends with Open as it was.
        if (link >= 0)
            Flip(m_Latches[static_cast<size_t>(link)]);
    }
    m_Phase = PhaseFlipping;
    m_Timer = 0;
    SetSkipEnabled(false);
    PlaySound(kClickSound);
    return true;
}

bool CTavernBoxMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Phase != PhaseIdle)
        return false;
    const int index = LatchAt(point);
    if (index < 0) {
        HideGlows();
        return false;
    }
    // Lights the latches a click here would flip, each with the glow of its own present state.
    const SLatch& latch = m_Latches[static_cast<size_t>(index)];
    ShowObject(latch.CurrentGlow());
    for (int link : latch.Links) {
        if (link >= 0)
            ShowObject(m_Latches[static_cast<size_t>(link)].CurrentGlow());
    }
    ShowHandCursor();
    return true;
}

// An opened value of 1 draws only the latch and 0 only the two button pictures; values between
// blend them.
void CTavernBoxMinigame::ShowOpen(SLatch& latch, float opened)
{
    Fade(latch.Latch, opened);
    Fade(latch.ButtonUp, 1.0f - opened);
    Fade(latch.Button, 1.0f - opened);
}

void CTavernBoxMinigame::UpdateFlip(int dt)
{
    m_Timer += dt;
    const float c = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_FadingTime));
    for (SLatch& latch : m_Latches) {
        // Open already holds the new state, so it gives the direction. With a fading time of 200
        // and 50 elapsed, an opening latch is drawn at 0.25 and a closing one at 0.75.
        if (latch.Animating)
            ShowOpen(latch, latch.Open ? c : 1.0f - c);
    }
    if (m_Timer < m_FadingTime)
        return;
    m_Timer = 0;
    for (SLatch& latch : m_Latches)
        latch.Animating = false;
    // Tested only after the fade, so the last latch is seen to close. Skipping stays off when the
    // box is solved, as OnMouseDown disabled it.
    if (std::none_of(m_Latches.begin(), m_Latches.end(), [](const SLatch& latch) { return latch.Open; })) {
        m_Phase = PhaseCompleting;
    } else {
        m_Phase = PhaseIdle;
        SetSkipEnabled(true);
    }
}

void CTavernBoxMinigame::UpdateSkipFade(int dt)
{
    m_Timer += dt;
    const float c = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_FadingTime));
    for (SLatch& latch : m_Latches) {
        // Closed latches already look right, so only the open ones fade, from fully open to
        // closed.
        if (latch.Open)
            ShowOpen(latch, 1.0f - c);
    }
    if (m_Timer >= m_FadingTime) {
        m_Timer = 0;
        m_Phase = PhaseCompleting;
    }
}

bool CTavernBoxMinigame::IsSolvedByPlayer() const
{
    // Flip sets Open at the click, so this is already true while the last pictures are still
    // fading.
    const bool shut = std::none_of(m_Latches.begin(), m_Latches.end(), [](const SLatch& latch) { return latch.Open; });
    return m_Phase == PhaseCompleting || (m_Phase == PhaseFlipping && shut);
}

void CTavernBoxMinigame::Update()
{
    // PhaseCompleting is never left, so without this check Complete would be called again on later
    // frames.
    if (IsCompleted())
        return;
    const int dt = PuzzleFrameTime();
    switch (m_Phase) {
    case PhaseFlipping:
        UpdateFlip(dt);
        break;
    case PhaseSkipFade:
        UpdateSkipFade(dt);
        break;
    case PhaseCompleting:
        m_Timer += dt;
        if (m_Timer >= m_AfterCompletingTime)
            Complete();
        break;
    case PhaseIdle:
        break;
    }
}

} // namespace game
