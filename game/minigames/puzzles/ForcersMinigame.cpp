#include "game/minigames/puzzles/ForcersMinigame.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr int kTaskText = 1093;
// The second forcer each valve drives (the first is its own): valve 1 drives forcers 1
// and 4, valve 2 forcers 2 and 3, and so on.
constexpr int kLinkedForcer[CForcersMinigame::kForcerCount] = {3, 2, 5, 4, 0, 1};

qe::CClipObject* ClipOf(const qe::CGroupObject* group, const std::string& name)
{
    return group ? group->GetClip(name.c_str()) : nullptr;
}

} // namespace

CForcersMinigame::CForcersMinigame()
{
    SetTaskText(kTaskText);
}

void CForcersMinigame::Init()
{
    ReadObjects();
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "moving_delays") == 0)
            ReadDelays(value);
        else if (std::strcmp(name, "key_object") == 0)
            continue; // read below
        else if (!ReadIntParameters(*this, *parameter,
                                    {{"moving_time", &m_MovingTime},
                                     {"rotating_time", &m_RotatingTime},
                                     {"allowable_delay", &m_AllowableDelay},
                                     {"key_access_time", &m_KeyAccessTime}}))
            ReadSkipParameter(name, value);
    }
    FindKey();
}

void CForcersMinigame::ReadObjects()
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return;
    const qe::CGroupObject* up = scene->GetGroup("forcers_up");
    const qe::CGroupObject* down = scene->GetGroup("forcers_down");
    const qe::CGroupObject* glows = scene->GetGroup("glows");
    const qe::CGroupObject* valves = scene->GetGroup("valves");
    const qe::CGroupObject* areas = scene->GetGroup("areas");
    for (int i = 0; i < kForcerCount; ++i) {
        const std::string number = std::to_string(i + 1);
        SForcer& forcer = m_Forcers[static_cast<size_t>(i)];
        forcer.Up = ClipOf(up, number);
        forcer.Down = ClipOf(down, number);
        forcer.Glow = ClipOf(glows, number);
        for (qe::CClipObject* clip : {forcer.Up, forcer.Down, forcer.Glow})
            HideObject(clip);
        // Held at their start picture until a move plays them: a clip left running would
        // keep the clock of the load that restored it, out of step with a fresh engine's.
        for (qe::CClipObject* clip : {forcer.Up, forcer.Down}) {
            if (clip) {
                clip->Stop();
                clip->SetTime(0);
            }
        }
        SValve& valve = m_Valves[static_cast<size_t>(i)];
        valve.Clip = ClipOf(valves, number);
        valve.Area = areas ? areas->GetArea(number.c_str()) : nullptr;
        valve.First = i;
        valve.Second = kLinkedForcer[i];
    }
    m_Groove = scene->GetClip("groove_glow");
    m_KeyArea = scene->GetArea("key_area");
    m_Spanner = scene->GetClip("clip_spanner");
    m_DarkSmoke = scene->GetClip("clip_dark_smoke");
    m_Block = scene->GetClip("clip_forcers_block");
    for (qe::CClipObject* clip : {m_Groove, m_Spanner, m_DarkSmoke, m_Block})
        HideObject(clip);
}

void CForcersMinigame::ReadDelays(const char* value)
{
    std::vector<std::string> delays;
    SplitParameter(delays, value, " ");
    if (delays.size() > m_Forcers.size())
        LogPuzzleError(*this, "'moving_delays' holds %zu delays for %d forcers; the rest are left out", delays.size(),
                       kForcerCount);
    for (size_t k = 0; k < delays.size() && k < m_Forcers.size(); ++k) {
        ReadIntParameter(delays[k].c_str(), m_Forcers[k].StartDelay, "moving_delays", GetMinigameName());
        m_LongestDelay = k == 0 ? m_Forcers[k].StartDelay : std::max(m_LongestDelay, m_Forcers[k].StartDelay);
    }
}

void CForcersMinigame::FindKey()
{
    const needs::SForcesArguments arguments = ReadPuzzleArguments(*this, needs::ReadForcesArguments);
    const qe::CScene* scene = GetScene();
    const qe::CLevel* level = scene ? scene->GetLevel() : nullptr;
    const qe::CScene* keyScene = level ? level->FindScene(arguments.KeyScene.c_str()) : nullptr;
    m_Key = keyScene ? keyScene->FindObject(arguments.KeyObject.c_str()) : nullptr;
    // Without the key the engine still runs; only a skip can end it. A key named by no
    // "scene/object" is a fault of the reading, logged with it.
    if (!m_Key && !arguments.KeyScene.empty())
        LogPuzzleError(*this, "'key_object' '%s/%s' names no object of a scene of the level", arguments.KeyScene.c_str(),
                       arguments.KeyObject.c_str());
}

// In step only the key is left to use: the key area answers for the key alone, so a hint
// with the key in the inventory marks its cell too (the hint asks for each item after the
// held one and an empty hand). Before, the engine holds the HUD and the area is all there is.
qe::CSceneObject* CForcersMinigame::GetHintTarget(const char* item)
{
    if (m_State != StateInStep || !m_Key)
        return m_KeyArea;
    return item && m_Key->GetPath() == item ? m_KeyArea : nullptr;
}

void CForcersMinigame::PlayEngineSounds() const
{
    PlaySound("steam_engine01");
    PlaySound("steam_engine03");
}

void CForcersMinigame::Toggle(SForcer& forcer)
{
    forcer.Timer = 0;
    if (forcer.Phase == PhaseUp) {
        forcer.Phase = PhaseDown;
        ShowAndPlay(forcer.Down);
    } else {
        forcer.Phase = PhaseUp;
        ShowAndPlay(forcer.Up);
        PlayEngineSounds();
    }
}

void CForcersMinigame::Restart(SForcer& forcer)
{
    ShowAndPlay(forcer.Up);
    HideObject(forcer.Down);
    forcer.Timer = 0;
    forcer.Phase = PhaseUp;
}

void CForcersMinigame::GlowOn(SForcer& forcer)
{
    if (forcer.GlowOn)
        return;
    ShowAndPlay(forcer.Glow);
    forcer.GlowOn = true;
}

void CForcersMinigame::GlowOff(SForcer& forcer)
{
    forcer.GlowOn = false;
    HideObject(forcer.Glow);
}

bool CForcersMinigame::InStep() const
{
    const SForcer& first = m_Forcers[0];
    return std::all_of(m_Forcers.begin(), m_Forcers.end(), [&](const SForcer& forcer) {
        return forcer.Phase == first.Phase && std::abs(first.Timer - forcer.Timer) <= m_AllowableDelay;
    });
}

void CForcersMinigame::Update()
{
    if (m_State == StateComplete)
        return;
    const int frameTime = PuzzleFrameTime();
    UpdateState(frameTime);
    UpdateForcers(frameTime);
}

void CForcersMinigame::UpdateState(int frameTime)
{
    if (m_State == StateStarting) {
        m_Timer += frameTime;
        if (m_Timer >= m_LongestDelay) {
            m_Timer = 0;
            m_State = StateWaiting;
        }
    } else if (m_State == StateTurning) {
        m_Timer += frameTime;
        if (m_Timer < m_RotatingTime)
            return;
        m_Timer = 0;
        if (!InStep()) {
            m_State = StateWaiting;
            return;
        }
        m_State = StateInStep;
        ReleaseHud();
        for (SForcer& forcer : m_Forcers)
            GlowOff(forcer);
        SetSkipEnabled(false);
    } else if (m_State == StateInStep && m_GrooveGlowing) {
        UpdateGroove(frameTime);
    }
}

void CForcersMinigame::UpdateGroove(int frameTime)
{
    m_Timer += frameTime;
    const int window = m_KeyAccessTime;
    const float timer = static_cast<float>(m_Timer);
    // Up over the first half window, steady, then down over the last half of two windows.
    if (m_Timer <= window / 2)
        Fade(m_Groove, Fraction(2.0f * timer, static_cast<float>(window)));
    else if (m_Timer >= 3 * window / 2)
        Fade(m_Groove, 1.0f - Fraction(2.0f * (timer - 1.5f * static_cast<float>(window)), static_cast<float>(window)));
    if (m_Timer >= 2 * window) {
        StopGroove();
        m_Timer = 0;
    }
}

void CForcersMinigame::StopGroove()
{
    m_GrooveGlowing = false;
    HideObject(m_Groove);
}

void CForcersMinigame::UpdateForcers(int frameTime)
{
    bool allDownReady = true;
    bool allUpStopped = true;
    for (SForcer& forcer : m_Forcers) {
        switch (forcer.Phase) {
        case PhaseWaiting:
            forcer.Timer += frameTime;
            if (forcer.Timer >= forcer.StartDelay) {
                forcer.Phase = PhaseUp;
                forcer.Timer = 0;
                ShowAndPlay(forcer.Up);
                PlayEngineSounds();
            }
            break;
        case PhaseUp:
            forcer.Timer += frameTime;
            HideObject(forcer.Down);
            if (forcer.Timer >= m_MovingTime)
                Toggle(forcer);
            if (m_State == StateStopping && forcer.Timer < m_KeyAccessTime)
                allUpStopped = false;
            else if (m_State == StateStopping && forcer.Up)
                forcer.Up->Stop();
            allDownReady = false;
            break;
        case PhaseDown:
            forcer.Timer += frameTime;
            HideObject(forcer.Up);
            if (forcer.Timer >= m_MovingTime)
                Toggle(forcer);
            if (m_State == StateInStep && forcer.Timer < m_MovingTime - m_KeyAccessTime)
                allDownReady = false;
            allUpStopped = false;
            break;
        }
    }
    if (m_State == StateInStep && allDownReady && !m_GrooveGlowing && !IsShown(m_Groove)) {
        ShowFaded(m_Groove, 0.0f);
        if (m_Groove)
            m_Groove->Play();
        m_GrooveGlowing = true;
    }
    if (m_State == StateStopping && allUpStopped) {
        m_State = StateComplete;
        ShowAndPlay(m_Block);
        if (m_Spanner)
            m_Spanner->Play();
        for (SForcer& forcer : m_Forcers)
            HideObject(forcer.Up);
        Complete();
    }
}

bool CForcersMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State == StateInStep)
        return UseKey(point);
    if (m_State != StateWaiting)
        return false;
    for (SValve& valve : m_Valves) {
        if (!Accepts(valve.Area, point))
            continue;
        if (valve.Clip)
            valve.Clip->Play();
        SForcer& first = m_Forcers[static_cast<size_t>(valve.First)];
        SForcer& second = m_Forcers[static_cast<size_t>(valve.Second)];
        if (first.Phase == second.Phase) {
            Restart(first);
            Restart(second);
        } else {
            Toggle(first);
            Toggle(second);
        }
        m_State = StateTurning;
        return true;
    }
    return false;
}

bool CForcersMinigame::UseKey(const kt::core::CPoint& point)
{
    const qe::CSceneObject* held = GetCursorObject();
    const bool onKeyArea = Accepts(m_KeyArea, point);
    // While the groove is dark the key stays in hand, and the player is told to wait.
    if (!m_GrooveGlowing) {
        if (!held || held != m_Key || !onKeyArea)
            return false;
        SayText(kDarkGrooveText);
        return true;
    }
    if (held && held == m_Key && onKeyArea) {
        RemoveFromInventory(m_Key);
        m_State = StateStopping;
        m_GrooveGlowing = false;
        ShowAndPlay(m_Spanner);
        ShowAndPlay(m_DarkSmoke);
        HideObject(m_Groove);
        return true;
    }
    if (!held && onKeyArea) {
        SayText(kEmptyHandText);
        return true;
    }
    return false;
}

bool CForcersMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    kt::gui::CCursorManager& cursors = kt::gui::CCursorManager::Instance();
    if (m_State == StateInStep) {
        if (!Accepts(m_KeyArea, point))
            return false;
        const qe::CSceneObject* held = GetCursorObject();
        if (!held)
            cursors.SetCursor(kItemCursor);
        else if (held == m_Key && m_GrooveGlowing)
            cursors.SetCursor(kGearCursor);
        else
            return false;
        return true;
    }
    if (m_State != StateWaiting)
        return false;
    // A glow lit for one valve under the pointer stays lit when a later valve shares it.
    std::vector<const SForcer*> lit;
    for (const SValve& valve : m_Valves) {
        SForcer& first = m_Forcers[static_cast<size_t>(valve.First)];
        SForcer& second = m_Forcers[static_cast<size_t>(valve.Second)];
        if (Accepts(valve.Area, point)) {
            ShowHandCursor();
            GlowOn(first);
            GlowOn(second);
            lit.push_back(&first);
            lit.push_back(&second);
            continue;
        }
        for (SForcer* forcer : {&first, &second}) {
            if (std::find(lit.begin(), lit.end(), forcer) == lit.end())
                GlowOff(*forcer);
        }
    }
    return !lit.empty();
}

// Nothing of the engine is saved, so a continued game starts it again with the key step
// still ahead. A game saved after the key was used (while the forcers stopped) holds the
// key neither in the inventory nor in its scene, which no longer shows what was taken:
// without it back nothing could end the puzzle.
bool CForcersMinigame::LoadState(qe::CBinaryReader& reader)
{
    (void)reader;
    if (m_Key && !m_Key->IsVisible() && ReturnToInventory(m_Key))
        kt::core::CLog::Instance().Print("minigame", kt::core::LogInfo,
                                         "mini-game '%s': the key '%s' used before the save is given back",
                                         GetMinigameName(), m_Key->GetName().GetText());
    return true;
}

void CForcersMinigame::Skip()
{
    m_State = StateInStep;
    m_Timer = 0;
    for (SForcer& forcer : m_Forcers)
        Restart(forcer);
    for (SValve& valve : m_Valves) {
        if (valve.Clip)
            valve.Clip->Play();
    }
    PlayEngineSounds();
    // The skip gives the HUD back with the task's caption; the key is still to be used.
    SayText(kSkippedText);
}

} // namespace game
