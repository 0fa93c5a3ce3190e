/*
 * Plays a two-stage plug puzzle: a lever opens each stage, then the green plug, and after it the
 * lilac one, is moved between terminals until it reaches its winning terminal. A lever pull or
 * plug move sets up its pictures at zero opacity and starts m_Timer, and Update fades them until
 * the state changes. m_Stage chooses lever and plug colour, and m_Current is the terminal of the
 * plug in play, passed to the lilac plug when the green one is in. An arrow gauge shows how near
 * that terminal is to the winning one. Skipping ends a running move first, then fades to the
 * solution.
 */
#include "game/minigames/puzzles/ControlPanelMinigame.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/world/Scene.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr int kTaskText = 1091;

} // namespace

CControlPanelMinigame::CControlPanelMinigame()
{
    SetTaskText(kTaskText);
}

void CControlPanelMinigame::Init()
{
    RunBlockCommands();
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* green = scene->GetGroup("green");
        qe::CGroupObject* lilac = scene->GetGroup("lilac");
        qe::CGroupObject* terminals = scene->GetGroup("terminals");
        qe::CGroupObject* glows = scene->GetGroup("glows");
        qe::CGroupObject* areas = scene->GetGroup("areas");
        for (int k = 1; k <= kTerminalCount; ++k) {
            const std::string number = std::to_string(k);
            STerminal& terminal = m_Terminals[static_cast<size_t>(k - 1)];
            terminal.Green = green ? green->GetImage(number.c_str()) : nullptr;
            terminal.Lilac = lilac ? lilac->GetImage(number.c_str()) : nullptr;
            terminal.Terminal = terminals ? terminals->GetImage(number.c_str()) : nullptr;
            terminal.Glow = glows ? glows->GetImage(number.c_str()) : nullptr;
            terminal.Area = areas ? areas->GetArea(number.c_str()) : nullptr;
            // Nothing is saved, so both stages are played again: the plugs start where the
            // data puts them, not where a saved game left them.
            for (qe::CSceneObject* plug : {terminal.Green, terminal.Lilac})
                RestoreStartPicture(plug);
            // The terminal with the green plug is where the first stage starts. A terminal's own
            // picture shows just where one of the plugs sits.
            if (IsShown(terminal.Green)) {
                m_Current = k - 1;
                ShowObject(terminal.Terminal);
            } else if (!IsShown(terminal.Lilac)) {
                HideObject(terminal.Terminal);
            } else {
                ShowObject(terminal.Terminal);
            }
            HideObject(terminal.Glow);
        }
        m_Sparks = scene->GetClip("clip_electric_sparks");
        // Set playing here but hidden; PullLever shows the sparks when a stage begins.
        if (m_Sparks)
            m_Sparks->Play();
        HideObject(m_Sparks);
        qe::CGroupObject* levers = scene->GetGroup("levers");
        for (size_t i = 0; i < m_Levers.size(); ++i) {
            m_Levers[i] = levers ? levers->GetImage(std::to_string(i + 1).c_str()) : nullptr;
            RestoreStartPicture(m_Levers[i]);
        }
        qe::CGroupObject* arrows = scene->GetGroup("arrows");
        for (size_t i = 0; i < m_Arrows.size(); ++i) {
            m_Arrows[i] = arrows ? arrows->GetClip(std::to_string(i + 1).c_str()) : nullptr;
            RestoreStartPicture(m_Arrows[i]);
        }
    }
    m_Winning = ReadPuzzleArguments(*this, needs::ReadControlPanelArguments).Winning;
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "fading_time") == 0)
            ReadIntParameter(value, m_FadingTime, name, GetMinigameName());
        else if (std::strcmp(name, "skip_fading_time") == 0)
            ReadIntParameter(value, m_SkipFadingTime, name, GetMinigameName());
        else if (std::strcmp(name, "win_pos") != 0)
            ReadSkipParameter(name, value);
    }
}

// Two terminal numbers from 1; anything else leaves both unknown, so no move wins a
// stage (the skip still solves it).
qe::CSceneObject* CControlPanelMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Terminals[0].Area;
}

// Splits the range into equal bands, with the last arrow for the nearest. Were there 10 arrows and
// a range of 500, distance 0 would give 9, 120 would give 10 - 2 - 1 = 7 and 499 would give 0. The
// check for the range keeps the result from falling to -1 at its edge.
int CControlPanelMinigame::ArrowFor(float distance)
{
    if (distance >= kGaugeRange)
        return 0;
    return kArrowCount - static_cast<int>(kArrowCount * distance / kGaugeRange) - 1;
}

// The picture of the plug in play at this terminal: green in stage 1, lilac otherwise. An unknown
// terminal gives null.
qe::CImageObject* CControlPanelMinigame::Wire(int terminal) const
{
    if (!IsValid(terminal))
        return nullptr;
    const STerminal& at = m_Terminals[static_cast<size_t>(terminal)];
    return m_Stage == 1 ? at.Green : at.Lilac;
}

// A terminal is taken when the plug of the other colour sits there, so in stage 2 the green plug
// keeps its winning terminal. The plug's own terminal is not ruled out here; the callers compare
// with m_Current.
bool CControlPanelMinigame::IsFree(int terminal) const
{
    const STerminal& at = m_Terminals[static_cast<size_t>(terminal)];
    return !IsShown(m_Stage == 1 ? at.Lilac : at.Green);
}

// Gives the lowest terminal that shows the lilac plug, or -1. Passing -1 as the exception leaves
// none out.
int CControlPanelMinigame::FirstLilacTerminal(int except) const
{
    for (int t = 0; t < kTerminalCount; ++t) {
        if (t != except && IsShown(m_Terminals[static_cast<size_t>(t)].Lilac))
            return t;
    }
    return -1;
}

void CControlPanelMinigame::MoveSparksTo(int terminal)
{
    const kt::core::CVector2 position = PositionOf(m_Terminals[static_cast<size_t>(terminal)].Terminal);
    if (m_Sparks)
        m_Sparks->SetPosition(position.X, position.Y);
}

void CControlPanelMinigame::UpdateGauge()
{
    // Set before the early return: with no valid winning terminal both arrows are then equal and
    // CrossfadeArrows leaves the gauge alone.
    m_PreviousArrow = m_Arrow;
    const int winning = StageWinning();
    if (!IsValid(winning))
        return;
    const kt::core::CVector2 from = PositionOf(m_Terminals[static_cast<size_t>(winning)].Terminal);
    const kt::core::CVector2 to = PositionOf(m_Terminals[static_cast<size_t>(m_Current)].Terminal);
    m_Arrow = ArrowFor(std::hypot(from.X - to.X, from.Y - to.Y));
    // The new arrow is shown at zero opacity for the crossfade that follows. Within the same band
    // nothing changes.
    if (m_Arrow != m_PreviousArrow)
        ShowFaded(m_Arrows[static_cast<size_t>(m_Arrow)], 0.0f);
}

void CControlPanelMinigame::CrossfadeArrows(float e)
{
    // With one and the same arrow the second fade would override the first and make it vanish and
    // come back.
    if (m_Arrow == m_PreviousArrow)
        return;
    Fade(m_Arrows[static_cast<size_t>(m_PreviousArrow)], 1.0f - e);
    Fade(m_Arrows[static_cast<size_t>(m_Arrow)], e);
}

bool CControlPanelMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    // In stage 0 the first lever picture takes the click, in stage 1 the second. After that no
    // lever is left to pull, and the check on m_Stage also guards the index.
    if (m_State == StateLeverReady && m_Stage < 2 && Accepts(m_Levers[static_cast<size_t>(m_Stage)], point)) {
        PullLever();
        return false;
    }
    if (m_State == StateChoosing) {
        for (int t = 0; t < kTerminalCount; ++t) {
            if (t != m_Current && IsFree(t) && Accepts(m_Terminals[static_cast<size_t>(t)].Area, point)) {
                MovePlug(t);
                return true;
            }
        }
    }
    return false;
}

void CControlPanelMinigame::PullLever()
{
    m_State = StateLeverMoving;
    m_Timer = 0;
    // Raised before the fades: from here on m_Stage is the lever picture coming in and m_Stage - 1
    // the one going out, as UpdateLever expects.
    ++m_Stage;
    ShowFaded(m_Levers[static_cast<size_t>(m_Stage)], 0.0f);
    ShowFaded(m_Terminals[static_cast<size_t>(m_Current)].Glow, 0.0f);
    ShowObject(m_Sparks);
    MoveSparksTo(m_Current);
    UpdateGauge();
    PlaySound("lock_key");
}

void CControlPanelMinigame::MovePlug(int terminal)
{
    // Both ends of the move are kept, since UpdatePlug fades the old terminal out while the new
    // one fades in.
    m_Previous = m_Current;
    m_Current = terminal;
    STerminal& at = m_Terminals[static_cast<size_t>(terminal)];
    ShowFaded(Wire(terminal), 0.0f);
    if (terminal != StageWinning())
        ShowFaded(at.Glow, 0.0f);
    ShowFaded(at.Terminal, 0.0f);
    MoveSparksTo(terminal);
    // Must follow the change of m_Current, from which the distance is measured.
    UpdateGauge();
    PlaySound("click03");
    m_State = StatePlugMoving;
    m_Timer = 0;
}

void CControlPanelMinigame::Update()
{
    if (m_State != StateLeverMoving && m_State != StatePlugMoving && m_State != StateSkipping)
        return;
    // The time is added before the fades are drawn, so the frame that reaches the limit also draws
    // the final opacities and then changes the state.
    m_Timer += PuzzleFrameTime();
    if (m_State == StateLeverMoving)
        UpdateLever();
    else if (m_State == StatePlugMoving)
        UpdatePlug();
    else
        UpdateSkip();
}

void CControlPanelMinigame::UpdateLever()
{
    const float e = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_FadingTime));
    Fade(m_Levers[static_cast<size_t>(m_Stage - 1)], 1.0f - e);
    Fade(m_Levers[static_cast<size_t>(m_Stage)], e);
    Fade(m_Terminals[static_cast<size_t>(m_Current)].Glow, e);
    CrossfadeArrows(e);
    if (m_Timer >= m_FadingTime) {
        m_State = StateChoosing;
        m_Timer = 0;
    }
}

// Fades a terminal, its glow and the given plug as one. For an unknown terminal number the plug
// alone is handled, and the callers pass null for it.
void CControlPanelMinigame::FadeTerminal(int terminal, qe::CImageObject* plug, float opacity)
{
    if (const STerminal* at = At(terminal)) {
        Fade(at->Terminal, opacity);
        Fade(at->Glow, opacity);
    }
    Fade(plug, opacity);
}

void CControlPanelMinigame::UpdatePlug()
{
    const float f = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_FadingTime));
    FadeTerminal(m_Previous, Wire(m_Previous), 1.0f - f);
    FadeTerminal(m_Current, Wire(m_Current), f);
    CrossfadeArrows(f);
    if (m_Timer < m_FadingTime)
        return;
    STerminal& previous = m_Terminals[static_cast<size_t>(m_Previous)];
    HideObject(previous.Terminal);
    HideObject(previous.Glow);
    // IsFree goes by which plug pictures show. A green picture left on at an old terminal would
    // block it for the lilac plug in stage 2.
    HideObject(Wire(m_Previous));
    m_Previous = 0;
    m_Timer = 0;
    // A miss leads back to choosing, and the plug goes on from its new terminal; there is no limit
    // on moves.
    if (m_Current != StageWinning()) {
        m_State = StateChoosing;
        return;
    }
    HideObject(m_Sparks);
    if (m_Stage == 1) {
        // The lilac plug has stayed where the data put it, so its terminal is looked up now and
        // becomes m_Current for stage 2. If none shows it, the error is logged and m_Current
        // stays.
        const int lilac = FirstLilacTerminal(-1);
        if (lilac < 0)
            kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                             "mini-game '%s': no terminal shows the lilac plug", GetMinigameName());
        else
            m_Current = lilac;
        m_State = StateLeverReady;
    } else {
        Complete();
        m_State = StateSolved;
    }
}

// Jumps the timer to the end and runs the usual update once, so a hurried move ends through the
// same steps as a timed one, up to solving the puzzle.
void CControlPanelMinigame::FinishMove()
{
    m_Timer = m_FadingTime;
    if (m_State == StateLeverMoving)
        UpdateLever();
    else if (m_State == StatePlugMoving)
        UpdatePlug();
}

void CControlPanelMinigame::UpdateSkip()
{
    const float e = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_SkipFadingTime));
    const float f = 1.0f - e;
    const int greenWinning = m_Winning[0];
    const int lilacWinning = m_Winning[1];
    const auto lilacOf = [this](int t) { return IsValid(t) ? m_Terminals[static_cast<size_t>(t)].Lilac : nullptr; };
    const auto greenOf = [this](int t) { return IsValid(t) ? m_Terminals[static_cast<size_t>(t)].Green : nullptr; };
    FadeTerminal(lilacWinning, lilacOf(lilacWinning), e);
    // With the green plug in, m_Current belongs to the lilac plug. Before that it belongs to the
    // green one, and the lilac plug's terminal has to be searched for.
    if (m_GreenPlaced) {
        FadeTerminal(m_Current, lilacOf(m_Current), f);
    } else {
        FadeTerminal(greenWinning, greenOf(greenWinning), e);
        FadeTerminal(m_Current, greenOf(m_Current), f);
        // The winning terminal is left out because Skip has already shown the lilac picture there;
        // without the exception it could be found in place of the terminal the plug is leaving.
        const int lilac = FirstLilacTerminal(lilacWinning);
        if (const STerminal* at = At(lilac)) {
            Fade(at->Terminal, f);
            Fade(at->Lilac, f);
        }
    }
    // The last arrow stands for distance 0, so the gauge ends there as if the plug had been moved
    // home.
    if (m_Arrow != kArrowCount - 1) {
        Fade(m_Arrows[static_cast<size_t>(m_Arrow)], f);
        Fade(m_Arrows[kArrowCount - 1], e);
    }
    if (m_Timer >= m_SkipFadingTime) {
        m_Timer = 0;
        m_State = StateSolved;
        Complete();
    }
}

void CControlPanelMinigame::Skip()
{
    // A second call during the fade would start it again, and a solved puzzle has nothing left to
    // fade.
    if (m_State == StateSkipping || m_State == StateSolved)
        return;
    // A lever or plug move ends first, so no picture it fades stays half way; a move
    // onto the lilac plug's winning terminal solves the puzzle on its own.
    FinishMove();
    if (m_State == StateSolved)
        return;
    m_Timer = 0;
    HideObject(m_Sparks);
    if (STerminal* lilac = At(m_Winning[1])) {
        ShowFaded(lilac->Lilac, 0.0f);
        ShowFaded(lilac->Terminal, 0.0f);
        HideObject(lilac->Glow);
    }
    // False in stage 0 and while stage 1 is being played. Stage 1 with the lever ready means the
    // green plug has just reached its place, so there and in stage 2 the result is true.
    m_GreenPlaced = !(m_Stage == 0 || (m_Stage == 1 && m_State != StateLeverReady));
    if (!m_GreenPlaced) {
        if (STerminal* green = At(m_Winning[0])) {
            ShowFaded(green->Green, 0.0f);
            ShowFaded(green->Terminal, 0.0f);
            HideObject(green->Glow);
        }
    }
    if (m_Arrow != kArrowCount - 1)
        ShowFaded(m_Arrows[kArrowCount - 1], 0.0f);
    m_State = StateSkipping;
}

bool CControlPanelMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    // Uses the same conditions as OnMouseDown, so the hand shows where a click would do something;
    // a change to one belongs in the other too.
    bool over = false;
    if (m_State == StateLeverReady && m_Stage < 2)
        over = Accepts(m_Levers[static_cast<size_t>(m_Stage)], point);
    if (m_State == StateChoosing) {
        for (int t = 0; t < kTerminalCount && !over; ++t)
            over = t != m_Current && IsFree(t) && Accepts(m_Terminals[static_cast<size_t>(t)].Area, point);
    }
    if (over)
        ShowHandCursor();
    return over;
}

} // namespace game
