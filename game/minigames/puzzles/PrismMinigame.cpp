/*
 * Runs a chain of mirrors solved strictly in order: only the mirror at m_Current reacts to clicks.
 * Each click turns it one step; reaching its target sets m_Lighting, Update fades in that mirror's
 * lights, and then m_Current moves on. Skip sets m_Skipping instead and has Update light all
 * remaining mirrors together. Both ways end in the completion at the bottom of Update and share
 * m_FadeTimer, which must be zero when either begins.
 */
#include "game/minigames/puzzles/PrismMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <string>

namespace game {

namespace {

constexpr int kTaskText = 1090;
// Orientations run from 0 to 3 in steps of 45 degrees, so a mirror's angle goes from 0 to 135
// degrees.
constexpr float kEighthTurn = 3.1415927f / 4.0f;

// The layout, mirror by mirror.
constexpr int kStartOrientation[CPrismMinigame::kMirrorCount] = {2, 3, 1, 1, 2, 1, 3, 0, 1, 3, 0,
                                                                 2, 1, 0, 3, 2, 1, 2, 1, 0, 1};
// The first mirror starts at 2 with target 0, so it takes two clicks: 2 to 3, then 3 to 0. No
// mirror should start at its target, because a match is tested only after a turn and would then
// take four clicks.
constexpr int kTargetOrientation[CPrismMinigame::kMirrorCount] = {0, 0, 2, 0, 0, 0, 0, 2, 2, 2, 3,
                                                                  0, 0, 2, 2, 3, 3, 0, 0, 2, 3};
// The counts split the lights into consecutive runs, one for each mirror. They add up to 28, and
// that sum must not exceed kLightCount.
constexpr int kLightsOfMirror[CPrismMinigame::kMirrorCount] = {1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 3,
                                                               1, 1, 1, 2, 1, 2, 1, 1, 2, 1};

void ShowAt(qe::CSceneObject* object, float opacity)
{
    // This runs on each frame of a fade, so ShowObject is kept for objects that are still hidden.
    if (object && object->HasStateFlags(qe::CSceneObject::StateHidden))
        ShowObject(object);
    Fade(object, opacity);
}

} // namespace

CPrismMinigame::CPrismMinigame()
{
    SetTaskText(kTaskText);
}

void CPrismMinigame::Init()
{
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* rays = scene->GetGroup("rays");
        qe::CGroupObject* mirrorLights = nullptr;
        qe::CGroupObject* clips = nullptr;
        scene->TryGetGroup("mirror_lights", mirrorLights);
        scene->TryGetGroup("clips", clips);
        for (int k = 1; k <= kLightCount; ++k) {
            SLight& light = m_Lights[static_cast<size_t>(k - 1)];
            const std::string name = std::to_string(k);
            light.Ray = rays ? rays->GetImage(name.c_str()) : nullptr;
            if (!mirrorLights || !mirrorLights->TryGetImage(name.c_str(), light.MirrorLight))
                light.MirrorLight = nullptr;
            if (!clips || !clips->TryGetClip(name.c_str(), light.Clip))
                light.Clip = nullptr;
            HideObject(light.Ray);
            HideObject(light.MirrorLight);
            HideObject(light.Clip);
        }
        qe::CGroupObject* mirrors = scene->GetGroup("mirrors");
        qe::CGroupObject* areas = scene->GetGroup("areas");
        // The running sum gives each mirror its first light: the first three mirrors take 1, 1 and
        // 2 lights, so the fourth starts at index 4.
        int nextLight = 0;
        for (int i = 0; i < kMirrorCount; ++i) {
            SMirror& mirror = m_Mirrors[static_cast<size_t>(i)];
            const std::string name = std::to_string(i + 1);
            mirror.Image = mirrors ? mirrors->GetImage(name.c_str()) : nullptr;
            mirror.Area = areas ? areas->GetArea(name.c_str()) : nullptr;
            mirror.FirstLight = nextLight;
            mirror.LightCount = kLightsOfMirror[i];
            mirror.Orientation = kStartOrientation[i];
            mirror.Target = kTargetOrientation[i];
            nextLight += kLightsOfMirror[i];
        }
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        if (!ReadIntParameters(*this, *parameter, {{"fading_time", &m_FadingTime}}))
            ReadSkipParameter(parameter->Name.GetText(), parameter->Value.GetText());
    }
}

qe::CSceneObject* CPrismMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Mirrors[0].Area;
}

void CPrismMinigame::Skip()
{
    if (m_Solved || m_Skipping)
        return;
    m_Skipping = true;
    m_Lighting = false;
    // A skip during a mirror's fade starts that fade again from zero, together with the remaining
    // mirrors.
    m_FadeTimer = 0;
    // Mirrors before m_Current already stand at their targets.
    for (int i = m_Current; i < kMirrorCount; ++i) {
        const SMirror& mirror = m_Mirrors[static_cast<size_t>(i)];
        if (mirror.Image)
            mirror.Image->SetAngle(static_cast<float>(mirror.Target) * kEighthTurn);
    }
}

void CPrismMinigame::FadeIn(const SMirror& mirror, float opacity)
{
    for (int k = mirror.FirstLight; k < mirror.FirstLight + mirror.LightCount; ++k) {
        SLight& light = m_Lights[static_cast<size_t>(k)];
        ShowAt(light.Ray, opacity);
        ShowAt(light.MirrorLight, opacity);
        // The hidden state marks a clip that has not started yet. FadeIn runs on each frame, and
        // without this test the clip and its sound would start again every time.
        if (light.Clip && light.Clip->HasStateFlags(qe::CSceneObject::StateHidden)) {
            ShowObject(light.Clip);
            light.Clip->Play();
            // One count over the whole puzzle: "crystal_01", ..., "crystal_010", ...
            PlaySound(("crystal_0" + std::to_string(m_CrystalSound)).c_str());
            ++m_CrystalSound;
        }
    }
}

void CPrismMinigame::Update()
{
    if (!m_Lighting && !m_Skipping)
        return;
    m_FadeTimer += PuzzleFrameTime();
    // Clamped: the last frame passes the fading time.
    const float opacity = Fraction(static_cast<float>(m_FadeTimer), static_cast<float>(m_FadingTime));
    // Lighting covers the current mirror alone; a skip covers it and all that follow.
    const int last = m_Lighting ? m_Current + 1 : kMirrorCount;
    for (int i = m_Current; i < last; ++i)
        FadeIn(m_Mirrors[static_cast<size_t>(i)], opacity);
    if (m_FadeTimer < m_FadingTime)
        return;
    m_FadeTimer = 0;
    if (m_Lighting) {
        m_Lighting = false;
        // After the last mirror m_Current equals kMirrorCount, and control falls through to the
        // completion below.
        if (++m_Current < kMirrorCount)
            return;
    }
    m_Skipping = false;
    m_Solved = true;
    Complete();
}

bool CPrismMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    // This test must come before the lookup, since m_Current is one past the last mirror once the
    // chain is finished.
    if (IsBusy())
        return false;
    SMirror& mirror = m_Mirrors[static_cast<size_t>(m_Current)];
    if (!Accepts(mirror.Area, point))
        return false;
    mirror.Orientation = (mirror.Orientation + 1) % 4;
    if (mirror.Image)
        mirror.Image->SetAngle(static_cast<float>(mirror.Orientation) * kEighthTurn);
    if (mirror.Orientation == mirror.Target) {
        m_Lighting = true;
        m_FadeTimer = 0;
    }
    return true;
}

bool CPrismMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (IsBusy() || !Accepts(m_Mirrors[static_cast<size_t>(m_Current)].Area, point))
        return false;
    ShowHandCursor();
    return true;
}

} // namespace game
