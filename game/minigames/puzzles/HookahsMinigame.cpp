/*
 * Drag-and-drop assembly of five hookahs, with a fade to the finished picture for a skip. Init
 * binds the pictures, OnMouseDown takes a loose part onto the cursor, OnMouseMove lights the
 * glows, and OnMouseUp places the part or gives its shadow back. m_DraggedHookah and m_DraggedPart
 * are set and cleared together and link the press to the release. The last placed part and the end
 * of the skip fade both set m_Solved, after which Update counts the pause and calls Complete.
 */
#include "game/minigames/puzzles/HookahsMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 629;
const char* const kPlaceSound = "click03";
// Parts 1 to 4 of hookahs 1 to 4; hookah 5 has part 1 only.
constexpr int kPartsPerHookah[CHookahsMinigame::kHookahs] = {4, 4, 4, 4, 1};
// What each part rests on: 2 on 1, 3 on 2, 4 on 1.
constexpr int kNeeds[4] = {CHookahsMinigame::kNoPart, 0, 1, 0};

} // namespace

CHookahsMinigame::CHookahsMinigame()
{
    SetTaskText(kTaskText);
}

// Names are built from the hookah and part numbers, both from 1. Hookah 2, part 3 takes "part_3"
// and "glow_3" from group "hookah_2", "hookah_2_part_3" from "parts" and "hookah_2_shadow_3" from
// "parts_shadows". A missing scene or group leaves null pointers.
void CHookahsMinigame::Init()
{
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* loose = scene ? scene->GetGroup("parts") : nullptr;
    qe::CGroupObject* shadows = scene ? scene->GetGroup("parts_shadows") : nullptr;
    for (int h = 1; h <= kHookahs; ++h) {
        SHookah& hookah = m_Hookahs[static_cast<size_t>(h - 1)];
        qe::CGroupObject* group = scene ? scene->GetGroup(("hookah_" + std::to_string(h)).c_str()) : nullptr;
        hookah.Area = group ? group->GetArea("area") : nullptr;
        hookah.Parts.clear();
        hookah.Parts.reserve(static_cast<size_t>(kPartsPerHookah[h - 1]));
        for (int p = 1; p <= kPartsPerHookah[h - 1]; ++p) {
            SPart part;
            const std::string number = std::to_string(p);
            const std::string suffix = std::to_string(h) + "_part_" + number;
            part.InPlace = group ? group->GetImage(("part_" + number).c_str()) : nullptr;
            part.Glow = group ? group->GetImage(("glow_" + number).c_str()) : nullptr;
            part.Loose = loose ? loose->GetImage(("hookah_" + suffix).c_str()) : nullptr;
            part.Shadow = shadows ? shadows->GetImage(("hookah_" + std::to_string(h) + "_shadow_" + number).c_str())
                                  : nullptr;
            // Needs is an index from 0, not a part number: part 4 gets 0, which is part 1.
            part.Needs = kNeeds[p - 1];
            HideObject(part.InPlace);
            // A game saved during a drag over a hookah comes back with its glows lit.
            HideObject(part.Glow);
            ShowObject(part.Loose);
            ShowObject(part.Shadow);
            hookah.Parts.push_back(part);
        }
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "after_completing_time") == 0)
            ReadIntParameter(value, m_Pause, name, GetMinigameName());
        else if (std::strcmp(name, "skip_fading_time") == 0)
            ReadIntParameter(value, m_SkipFadingTime, name, GetMinigameName());
        else
            ReadSkipParameter(name, value);
    }
}

qe::CSceneObject* CHookahsMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Hookahs[0].Area;
}

// The test for kNoPart comes first because -1 must not reach the index. Part 3 has Needs 1, so it
// fits once Parts[1], which is part 2, is placed.
bool CHookahsMinigame::Fits(const SHookah& hookah, const SPart& part) const
{
    return part.Needs == kNoPart || hookah.Parts[static_cast<size_t>(part.Needs)].Placed;
}

bool CHookahsMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    for (SHookah& hookah : m_Hookahs) {
        if (hookah.Assembled)
            continue;
        for (SPart& part : hookah.Parts) {
            // A part may be picked up before the one it rests on is in place; the order is checked
            // at the release.
            if (part.Placed || !Accepts(part.Loose, point))
                continue;
            // These point into m_Hookahs and its Parts vectors, so Parts must not grow or be
            // cleared during a drag.
            m_DraggedHookah = &hookah;
            m_DraggedPart = &part;
            HideObject(part.Shadow);
            // The pointer shows the part as it will stand on the hookah.
            TakeOnCursor(part.Loose, true, part.InPlace);
            return true;
        }
    }
    return false;
}

bool CHookahsMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    for (SHookah& hookah : m_Hookahs) {
        if (hookah.Assembled)
            continue;
        const bool overHookah = Accepts(hookah.Area, point);
        for (SPart& part : hookah.Parts) {
            if (part.Placed)
                continue;
            // While a part is held this test is passed by, so the loops go on to the glows instead
            // of stopping at a loose part under the pointer.
            if (!m_DraggedPart && Accepts(part.Loose, point)) {
                ShowHandCursor();
                return true;
            }
            if (overHookah)
                ShowObject(part.Glow);
            else
                HideObject(part.Glow);
        }
    }
    return false;
}

bool CHookahsMinigame::OnMouseUp(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    if (!m_DraggedPart)
        return false;
    SHookah& hookah = *m_DraggedHookah;
    SPart& part = *m_DraggedPart;
    ReleaseCursor();
    // A drop outside the hookah and a drop out of order end alike: the part stays unplaced and its
    // shadow returns.
    if (Accepts(hookah.Area, point) && Fits(hookah, part)) {
        HideObject(part.Glow);
        HideObject(part.Loose);
        // Fully shown, as solved: a Skip's fade may have left it part-way, and the fade
        // passes placed parts by from now on.
        ShowFaded(part.InPlace, 1.0f);
        part.Placed = true;
        PlaySound(kPlaceSound);
    } else {
        ShowObject(part.Shadow);
    }
    // Hookah 5 has a single part, so its first good drop assembles it; the others need four.
    hookah.Assembled =
        std::all_of(hookah.Parts.begin(), hookah.Parts.end(), [](const SPart& each) { return each.Placed; });
    m_DraggedHookah = nullptr;
    m_DraggedPart = nullptr;
    if (std::all_of(m_Hookahs.begin(), m_Hookahs.end(), [](const SHookah& each) { return each.Assembled; })) {
        m_Solved = true;
        SetSkipEnabled(false);
    }
    // The scene sees the release as well.
    return false;
}

void CHookahsMinigame::Skip()
{
    if (m_Solved || m_Skipping)
        return;
    if (m_DraggedPart) {
        ReleaseCursor();
        m_DraggedHookah = nullptr;
        m_DraggedPart = nullptr;
    }
    // The missing parts are shown at zero opacity so that Update can fade them in from nothing.
    for (SHookah& hookah : m_Hookahs) {
        for (SPart& part : hookah.Parts) {
            if (!hookah.Assembled && !part.Placed)
                ShowFaded(part.InPlace, 0.0f);
        }
    }
    m_Elapsed = 0;
    // Stays set after the fade, which is how IsSolvedByPlayer tells a skipped puzzle from one the
    // player assembled.
    m_Skipping = true;
}

void CHookahsMinigame::Update()
{
    if (m_Solved) {
        // Keeps Complete from being called again on later frames.
        if (IsCompleted())
            return;
        m_Elapsed += PuzzleFrameTime();
        if (m_Elapsed >= m_Pause)
            Complete();
        return;
    }
    if (!m_Skipping)
        return;
    m_Elapsed += PuzzleFrameTime();
    // With a fading time of 1000 and 250 elapsed, t is 0.25: the part in place stands at 0.25, its
    // glow, loose picture and shadow at 0.75.
    const float t = Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_SkipFadingTime));
    for (SHookah& hookah : m_Hookahs) {
        if (hookah.Assembled)
            continue;
        for (SPart& part : hookah.Parts) {
            if (part.Placed)
                continue;
            Fade(part.InPlace, t);
            Fade(part.Glow, 1.0f - t);
            Fade(part.Loose, 1.0f - t);
            Fade(part.Shadow, 1.0f - t);
        }
    }
    if (m_Elapsed >= m_SkipFadingTime) {
        m_Solved = true;
        // The pause uses the same counter, so it has to start again from 0 here.
        m_Elapsed = 0;
        SetSkipEnabled(false);
    }
}

} // namespace game
