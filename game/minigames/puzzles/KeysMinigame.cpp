/*
 * Runs the key wheel as a chain of timed states that share m_Elapsed, which goes back to 0 at each
 * change of state. A click leads from StateWaiting through the light, the turn and the fade to the
 * lock's clip. From there the winning key ends in StateSolved, while a wrong one goes through
 * StateFadeBack and StateRedIn to StateWaiting. Skip enters by StateSkipping and joins the same
 * path at StateClip. EndTurn and Skip set m_Opened, which decides the clip, its length and what
 * follows it.
 */
#include "game/minigames/puzzles/KeysMinigame.h"

#include "core/diag/Log.h"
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

constexpr int kTaskText = 634;
constexpr float kSixth = 1.0471975f;
constexpr float kFullTurn = 6.2831855f;
const char* const kOpenSound = "open_lock";
const char* const kCloseSound = "close_lock";

// Positions count from 1 and the array from 0, so position must stay within 1 to kKeys; EndTurn
// wraps it to keep that true.
qe::CImageObject* Current(const std::array<qe::CImageObject*, CKeysMinigame::kKeys>& lights, int position)
{
    return lights[static_cast<size_t>(position - 1)];
}

} // namespace

CKeysMinigame::CKeysMinigame()
{
    SetTaskText(kTaskText);
}

void CKeysMinigame::Init()
{
    const int winKey = ReadPuzzleArguments(*this, needs::ReadKeysArguments).WinKey;
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        // Skipped by name so that it does not fall through to ReadSkipParameter.
        if (std::strcmp(name, "win_key") == 0)
            continue; // read above
        else if (std::strcmp(name, "moving_time") == 0)
            ReadIntParameter(value, m_MovingTime, name, GetMinigameName());
        else if (std::strcmp(name, "light_fading_in_time") == 0)
            ReadIntParameter(value, m_LightInTime, name, GetMinigameName());
        else if (std::strcmp(name, "keys_fading_time") == 0)
            ReadIntParameter(value, m_KeysFadingTime, name, GetMinigameName());
        else if (std::strcmp(name, "close_clip_time") == 0)
            ReadIntParameter(value, m_CloseClipTime, name, GetMinigameName());
        else if (std::strcmp(name, "open_clip_time") == 0)
            ReadIntParameter(value, m_OpenClipTime, name, GetMinigameName());
        else
            ReadSkipParameter(name, value);
    }
    // A number outside 1 to kKeys marks no key as winning, and the test also keeps the index
    // inside the array.
    if (winKey >= 1 && winKey <= kKeys)
        m_Keys[static_cast<size_t>(winKey - 1)].Wins = true;
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* areas = scene ? scene->GetGroup("areas") : nullptr;
    for (int k = 1; k <= kKeys; ++k) {
        SKey& key = m_Keys[static_cast<size_t>(k - 1)];
        const std::string number = std::to_string(k);
        key.Area = areas ? areas->GetArea(number.c_str()) : nullptr;
        // Areas belong to positions and stay put, while the keys move on. This table lets EndTurn
        // give a key the area of its new position.
        m_PositionAreas[static_cast<size_t>(k - 1)] = key.Area;
        qe::CGroupObject* blue = scene ? scene->GetGroup(("blue_" + number).c_str()) : nullptr;
        qe::CGroupObject* red = scene ? scene->GetGroup(("red_" + number).c_str()) : nullptr;
        // A key has one blue and one red picture for each position it can reach. Key 2 at position
        // 5 lights picture "5" of group "blue_2", held in Blue[4].
        for (int position = 1; position <= kKeys; ++position) {
            const std::string at = std::to_string(position);
            key.Blue[static_cast<size_t>(position - 1)] = blue ? blue->GetImage(at.c_str()) : nullptr;
            key.Red[static_cast<size_t>(position - 1)] = red ? red->GetImage(at.c_str()) : nullptr;
            HideObject(key.Blue[static_cast<size_t>(position - 1)]);
            HideObject(key.Red[static_cast<size_t>(position - 1)]);
        }
        key.Position = k;
    }
    m_Wheel = scene ? scene->GetImage("keys") : nullptr;
    ShowObject(m_Wheel);
    m_CloseClip = scene ? scene->GetClip("clip_close") : nullptr;
    m_OpenClip = scene ? scene->GetClip("clip_open") : nullptr;
    HideObject(m_CloseClip);
    HideObject(m_OpenClip);
}

qe::CSceneObject* CKeysMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Wheel;
}

// Null while waiting, since StateRedIn clears Picked before the next choice; callers therefore
// test the result.
CKeysMinigame::SKey* CKeysMinigame::PickedKey()
{
    for (SKey& key : m_Keys) {
        if (key.Picked)
            return &key;
    }
    return nullptr;
}

qe::CClipObject* CKeysMinigame::LockClip() const
{
    return m_Opened ? m_OpenClip : m_CloseClip;
}

bool CKeysMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State != StateWaiting)
        return false;
    for (SKey& key : m_Keys) {
        if (key.IsRed || !Accepts(key.Area, point))
            continue;
        // Shown at zero opacity at the key's present position, so that StateLightIn can fade it
        // in. m_Elapsed is already 0 here, as StateRedIn resets it before the wait.
        ShowFaded(Current(key.Blue, key.Position), 0.0f);
        key.Picked = true;
        m_State = StateLightIn;
        // Skipping stays off until StateRedIn hands control back to the player.
        SetSkipEnabled(false);
    }
    // The scene sees the click as well.
    return false;
}

bool CKeysMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    return m_State == StateWaiting &&
           ShowHandOver(m_Keys, [](const SKey& key) { return key.IsRed ? nullptr : key.Area; }, point);
}

void CKeysMinigame::Skip()
{
    if (m_State != StateWaiting)
        return;
    m_State = StateSkipping;
    // Makes StateClip wait for the open clip's time and end in StateSolved, just as after a
    // winning turn.
    m_Opened = true;
    m_Elapsed = 0;
    ShowFaded(m_OpenClip, 0.0f);
}

void CKeysMinigame::Update()
{
    if (m_State == StateWaiting || m_State == StateSolved)
        return;
    m_Elapsed += PuzzleFrameTime();
    // Worked out for any running state, but used just by the fades between wheel and clip.
    const float fade = Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_KeysFadingTime));
    switch (m_State) {
    case StateLightIn:
        if (SKey* picked = PickedKey())
            Fade(Current(picked->Blue, picked->Position),
                 Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_LightInTime)));
        if (m_Elapsed >= m_LightInTime)
            StartTurn();
        break;
    case StateTurning:
        UpdateTurn();
        break;
    case StateFadeToClip:
        Fade(m_Wheel, 1.0f - fade);
        Fade(LockClip(), fade);
        if (m_Elapsed >= m_KeysFadingTime) {
            // The clip starts once it is fully faded in, and StateClip then counts its time from
            // 0.
            if (qe::CClipObject* clip = LockClip())
                clip->Play();
            m_Elapsed = 0;
            m_State = StateClip;
            PlaySound(m_Opened ? kOpenSound : kCloseSound);
        }
        break;
    case StateClip:
        // The length comes from the script's parameters; the clip itself is not asked whether it
        // has ended.
        if (m_Elapsed >= (m_Opened ? m_OpenClipTime : m_CloseClipTime)) {
            m_Elapsed = 0;
            m_State = m_Opened ? StateSolved : StateFadeBack;
            if (m_Opened)
                Complete();
        }
        break;
    case StateFadeBack:
        Fade(m_Wheel, fade);
        Fade(m_CloseClip, 1.0f - fade);
        if (m_Elapsed >= m_KeysFadingTime) {
            HideObject(m_CloseClip);
            m_Elapsed = 0;
            m_State = StateRedIn;
        }
        break;
    case StateRedIn:
        // UpdateTurn darkened the lights of earlier wrong keys too, so all red keys are lit again
        // here, at the positions they now hold.
        for (SKey& key : m_Keys) {
            if (key.IsRed)
                ShowFaded(Current(key.Red, key.Position),
                          Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_LightInTime)));
            key.Picked = false;
        }
        if (m_Elapsed >= m_LightInTime) {
            m_Elapsed = 0;
            m_State = StateWaiting;
            SetSkipEnabled(true);
        }
        break;
    case StateSkipping:
        for (SKey& key : m_Keys) {
            if (key.IsRed)
                Fade(Current(key.Red, key.Position), 1.0f - fade);
        }
        Fade(m_Wheel, 1.0f - fade);
        Fade(m_OpenClip, fade);
        if (m_Elapsed >= m_KeysFadingTime) {
            if (m_OpenClip)
                m_OpenClip->Play();
            m_Elapsed = 0;
            m_State = StateClip;
        }
        break;
    default:
        break;
    }
}

// Turns the picked key on to position 6. From position 2 that is 4 sixths: a full turn less 2
// sixths, about 4.19 radians, lasting 4 moving times. A key already at 6 turns by practically
// nothing but still takes one moving time, which leaves time for its light to fade.
void CKeysMinigame::StartTurn()
{
    const SKey* picked = PickedKey();
    const int position = picked ? picked->Position : kKeys;
    const int sixths = kKeys - position;
    m_TurnAngle = kFullTurn - static_cast<float>(position) * kSixth;
    m_StartAngle = m_Wheel ? m_Wheel->GetAngle() : 0.0f;
    m_Duration = (sixths > 0 ? sixths : 1) * m_MovingTime;
    m_Elapsed = 0;
    m_State = StateTurning;
}

void CKeysMinigame::UpdateTurn()
{
    // Clamping lands the wheel on its exact final angle and lets the equality test below end the
    // turn.
    if (m_Elapsed > m_Duration)
        m_Elapsed = m_Duration;
    if (m_Wheel)
        m_Wheel->SetAngle(m_StartAngle +
                          Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_Duration)) * m_TurnAngle);
    // Faded on past the moving time too: a frame that steps over its end still leaves
    // the lights dark rather than at the last fraction drawn.
    const float out = 1.0f - Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_MovingTime));
    for (SKey& key : m_Keys) {
        if (key.Picked)
            Fade(Current(key.Blue, key.Position), out);
        if (key.IsRed)
            Fade(Current(key.Red, key.Position), out);
    }
    if (m_Elapsed == m_Duration)
        EndTurn();
}

void CKeysMinigame::EndTurn()
{
    // A turn adds at most five sixths, so one subtraction is enough for a wheel that started
    // within a full turn.
    if (m_Wheel && m_Wheel->GetAngle() > kFullTurn)
        m_Wheel->SetAngle(m_Wheel->GetAngle() - kFullTurn);
    SKey* picked = PickedKey();
    const int advance = kKeys - (picked ? picked->Position : kKeys);
    // Moves the keys on with the wheel. With the picked key at 2, advance is 4: that key reaches
    // 6, and the one at 5 goes to 9 and wraps to 3. This must follow the fading in UpdateTurn,
    // which finds the lights by the old positions.
    for (SKey& key : m_Keys) {
        key.Position += advance;
        if (key.Position > kKeys)
            key.Position -= kKeys;
        key.Area = m_PositionAreas[static_cast<size_t>(key.Position - 1)];
    }
    m_Duration = 0;
    m_Elapsed = 0;
    m_TurnAngle = 0.0f;
    m_StartAngle = 0.0f;
    if (picked && picked->Wins) {
        m_Opened = true;
        ShowFaded(m_OpenClip, 0.0f);
    } else {
        // Red is not taken back: the key refuses clicks from now on, and its red light first
        // appears in StateRedIn.
        if (picked)
            picked->IsRed = true;
        ShowFaded(m_CloseClip, 0.0f);
    }
    m_State = StateFadeToClip;
}

} // namespace game
