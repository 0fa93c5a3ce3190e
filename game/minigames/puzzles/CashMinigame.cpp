#include "game/minigames/puzzles/CashMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 851;
const char* const kKeySound = "cash_button";

} // namespace

CCashMinigame::CCashMinigame()
{
    SetTaskText(kTaskText);
}

void CCashMinigame::Init()
{
    const qe::CScene* scene = GetScene();
    if (scene) {
        qe::CGroupObject* buttons = scene->GetGroup("buttons");
        qe::CGroupObject* numbers = scene->GetGroup("number");
        qe::CGroupObject* areas = scene->GetGroup("areas");
        qe::CGroupObject* clips = scene->GetGroup("clips");
        for (int i = 0; i < static_cast<int>(m_Keys.size()); ++i) {
            SKey& key = m_Keys[static_cast<size_t>(i)];
            const std::string digit = std::to_string(i);
            key.Up = buttons ? buttons->GetImage(("up_" + digit).c_str()) : nullptr;
            key.Down = buttons ? buttons->GetImage(("down_" + digit).c_str()) : nullptr;
            key.Digit = numbers ? numbers->GetImage(digit.c_str()) : nullptr;
            key.Area = areas ? areas->GetArea(digit.c_str()) : nullptr;
            key.HoverClip = clips ? clips->GetClip(digit.c_str()) : nullptr;
            ShowObject(key.Up);
            HideObject(key.Down);
            HideObject(key.Digit);
            if (key.HoverClip)
                key.HoverClip->Stop();
            HideObject(key.HoverClip);
        }
        m_WinClip = scene->GetClip("clip_win");
        HideObject(m_WinClip);
    }
    m_Combination = ReadPuzzleArguments(*this, needs::ReadCashArguments).Combination;
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "win_combination") == 0)
            continue; // read above
        else if (std::strcmp(name, "fading_time") == 0)
            ReadIntParameter(value, m_FadingTime, name, GetMinigameName());
        else
            ReadSkipParameter(name, value);
    }
}

qe::CSceneObject* CCashMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_WinClip;
}

bool CCashMinigame::InCombination(int digit) const
{
    return m_Combination.find(static_cast<char>('0' + digit)) != std::string::npos;
}

void CCashMinigame::Skip()
{
    if (m_State == StateSolved)
        return;
    // The timer goes on from where a moving key left it.
    m_State = StateSkipping;
}

void CCashMinigame::Update()
{
    if (m_State == StateWaiting || m_State == StateSolved)
        return;
    m_Timer += PuzzleFrameTime();
    const float t = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_FadingTime));
    const bool ended = m_Timer >= m_FadingTime;
    switch (m_State) {
    case StateKeyDown:
        UpdateKeyDown(t, ended);
        break;
    case StateKeysUp:
        UpdateKeysUp(t, ended);
        break;
    case StateSkipping:
        UpdateSkipping(t, ended);
        break;
    default:
        break;
    }
}

void CCashMinigame::UpdateKeyDown(float t, bool ended)
{
    for (int i = 0; i < static_cast<int>(m_Keys.size()); ++i) {
        SKey& key = m_Keys[static_cast<size_t>(i)];
        if (!key.Pressed || !key.Up || key.Up->HasStateFlags(qe::CSceneObject::StateHidden))
            continue;
        Fade(key.Up, 1.0f - t);
        Fade(key.Down, t);
        Fade(key.Digit, t);
        if (ended) {
            HideObject(key.Up);
            m_Entered += std::to_string(i);
            ShowObject(key.Digit);
        }
        break;
    }
    if (!ended)
        return;
    m_Timer = 0;
    if (m_Entered.size() < m_Combination.size()) {
        SetSkipEnabled(true);
        m_State = StateWaiting;
    } else if (m_Entered == m_Combination) {
        Win();
    } else {
        m_Entered.clear();
        m_State = StateKeysUp;
    }
}

void CCashMinigame::UpdateKeysUp(float t, bool ended)
{
    for (SKey& key : m_Keys) {
        if (!key.Pressed)
            continue;
        ShowFaded(key.Up, t);
        Fade(key.Down, 1.0f - t);
        Fade(key.Digit, 1.0f - t);
        if (ended) {
            key.Pressed = false;
            HideObject(key.Digit);
        }
    }
    if (!ended)
        return;
    m_Timer = 0;
    SetSkipEnabled(true);
    m_State = StateWaiting;
}

void CCashMinigame::UpdateSkipping(float t, bool ended)
{
    for (int i = 0; i < static_cast<int>(m_Keys.size()); ++i) {
        SKey& key = m_Keys[static_cast<size_t>(i)];
        const bool wanted = InCombination(i);
        if (!wanted && key.Pressed) {
            Fade(key.Down, 1.0f - t);
            ShowFaded(key.Up, t);
            Fade(key.Digit, 1.0f - t);
        } else if (wanted && !key.Pressed) {
            ShowFaded(key.Down, t);
            Fade(key.Up, 1.0f - t);
            ShowFaded(key.Digit, t);
        }
    }
    if (!ended)
        return;
    m_Timer = 0;
    Win();
}

void CCashMinigame::Win()
{
    ShowObject(m_WinClip);
    if (m_WinClip)
        m_WinClip->Play();
    m_State = StateSolved;
    Complete();
}

bool CCashMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State != StateWaiting)
        return false;
    for (SKey& key : m_Keys) {
        if (key.Pressed || !Accepts(key.Area, point))
            continue;
        key.Pressed = true;
        ShowFaded(key.Down, 0.0f);
        ShowFaded(key.Digit, 0.0f);
        m_State = StateKeyDown;
        SetSkipEnabled(false);
        PlaySound(kKeySound);
        return true;
    }
    return false;
}

bool CCashMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_State != StateWaiting)
        return false;
    bool handled = false;
    for (SKey& key : m_Keys) {
        if (!Accepts(key.Area, point)) {
            key.Hovered = false;
            continue;
        }
        if (key.Pressed || handled)
            continue;
        ShowHandCursor();
        if (!key.Hovered && key.HoverClip) {
            ShowObject(key.HoverClip);
            key.HoverClip->Play();
        }
        key.Hovered = true;
        handled = true;
    }
    return handled;
}

} // namespace game
