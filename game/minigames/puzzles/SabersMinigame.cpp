/*
 * Runs a puzzle in which sabers are drawn out of a block in an order set by which saber holds
 * which. Init binds the pictures and the holder lists, a click or Skip only sets a saber's phase
 * and timer, and Update carries the phases out frame by frame. A flash ends back in the idle
 * phase, while a fade ends with the saber done, after which clicks and updates pass it over. Skip
 * puts the remaining sabers into the same fade, staggered by index, so both ways of finishing end
 * in Update.
 */
#include "game/minigames/puzzles/SabersMinigame.h"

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

constexpr int kTaskText = 630;
const char* const kDrawSound = "unsheathe_sword";

} // namespace

CSabersMinigame::CSabersMinigame()
{
    SetTaskText(kTaskText);
}

void CSabersMinigame::Init()
{
    if (const qe::CScene* scene = GetScene()) {
        for (int k = 1; k <= kSaberCount; ++k) {
            // The scene's groups are named from "1" while the blocks count from 0, so group "3"
            // fills m_Blocks[2]. Without its group a block keeps null pointers, which Fade and
            // Accepts allow for.
            SBlock& block = m_Blocks[static_cast<size_t>(k - 1)];
            qe::CGroupObject* group = scene->GetGroup(std::to_string(k).c_str());
            if (!group)
                continue;
            block.Area = group->GetArea("area");
            block.Saber = group->GetImage("saber");
            block.Light = group->GetImage("light");
            Fade(block.Light, 0.0f);
            if (group->TryGetImage("light_block", block.BlockingLight))
                Fade(block.BlockingLight, 0.0f);
            else
                block.BlockingLight = nullptr;
        }
    }
    const needs::SSabersArguments arguments = ReadPuzzleArguments(*this, needs::ReadSabersArguments);
    // OnMouseDown uses these numbers as indexes into m_Blocks without a check, so each must lie
    // from 0 to kSaberCount - 1.
    for (size_t k = 0; k < m_Blocks.size(); ++k)
        m_Blocks[k].Holders = arguments.Holders[k];
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strstr(name, "_block_sabers"))
            continue; // read above
        else if (!ReadIntParameters(*this, *parameter,
                                    {{"lighting_time", &m_LightingTime},
                                     {"disappear_time", &m_DisappearTime},
                                     {"skip_interval_time", &m_SkipIntervalTime},
                                     {"lighting_freeze_time", &m_LightingFreezeTime}}))
            ReadSkipParameter(name, value);
    }
}

qe::CSceneObject* CSabersMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Blocks[0].Area;
}

void CSabersMinigame::Skip()
{
    if (m_Skipping)
        return;
    m_Skipping = true;
    for (int i = 0; i < kSaberCount; ++i) {
        SBlock& block = m_Blocks[static_cast<size_t>(i)];
        if (block.Done)
            continue;
        // The first saber not yet done sets the start of the stagger, even when it is already
        // fading from a click. The optional tells "not set" from index 0.
        if (!m_SkipStart)
            m_SkipStart = i;
        // A saber fading out already goes on from where it is, not from full again.
        if (block.Phase == PhaseDisappearing)
            continue;
        block.FadedBySkip = true;
        block.Phase = PhaseDisappearing;
        block.Timer = 0;
        Fade(block.Light, 0.0f);
        Fade(block.BlockingLight, 0.0f);
    }
}

bool CSabersMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Skipping)
        return false;
    auto clicked = std::find_if(m_Blocks.begin(), m_Blocks.end(), [&point](const SBlock& block) {
        return !block.Done && block.Phase != PhaseDisappearing && Accepts(block.Area, point);
    });
    if (clicked == m_Blocks.end())
        return false;
    for (int holderIndex : clicked->Holders) {
        SBlock& holder = m_Blocks[static_cast<size_t>(holderIndex)];
        // A holder that has begun to fade no longer holds, so the next saber can be drawn before
        // the fade is over. The first holder still in place, in list order, is the one that
        // flashes.
        if (holder.Done || holder.Phase == PhaseDisappearing)
            continue;
        holder.Timer = 0;
        holder.Phase = PhaseFlashBlocking;
        // UpdateFlash drives just the picture of the current phase, so a change of phase in the
        // middle of a flash must blank the other picture or it would stay lit.
        Fade(holder.Light, 0.0f);
        clicked->Timer = 0;
        clicked->Phase = PhaseFlashLight;
        Fade(clicked->BlockingLight, 0.0f);
        return false;
    }
    clicked->Timer = 0;
    Fade(clicked->BlockingLight, 0.0f);
    Fade(clicked->Light, 1.0f);
    clicked->Phase = PhaseDisappearing;
    PlaySound(kDrawSound);
    return false;
}

bool CSabersMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Skipping)
        return false;
    for (const SBlock& block : m_Blocks) {
        if (!block.Done && Accepts(block.Area, point)) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}

void CSabersMinigame::UpdateFlash(SBlock& block)
{
    // Fades in over half the lighting time, holds for the freeze time, fades out.
    const float half = static_cast<float>(m_LightingTime) / 2.0f;
    const float freeze = static_cast<float>(m_LightingFreezeTime);
    const float timer = static_cast<float>(block.Timer);
    float opacity = 1.0f;
    if (timer >= half + freeze)
        opacity = 1.0f - Fraction(timer - freeze - half, half);
    else if (timer <= half)
        opacity = Fraction(timer, half);
    // With a lighting time of 400 and a freeze of 100, the opacity is 0.5 at 100, 1 from 200 to
    // 300 and 0.5 again at 400. It is set before the phase is reset below, because the phase
    // chooses the picture.
    Fade(block.Phase == PhaseFlashLight ? block.Light : block.BlockingLight, opacity);
    if (block.Timer > m_LightingTime + m_LightingFreezeTime) {
        block.Phase = PhaseIdle;
        block.Timer = 0;
    }
}

bool CSabersMinigame::UpdateDisappearing(SBlock& block, int index)
{
    float shown = 1.0f - Fraction(static_cast<float>(block.Timer), static_cast<float>(m_DisappearTime));
    float light = shown;
    if (m_Skipping && m_SkipStart && block.FadedBySkip) {
        // Each saber starts its fade the skip interval after the one before it by index.
        const int wait = (index - *m_SkipStart) * m_SkipIntervalTime;
        // Skip sets the timers to 0 together, so the wait is counted from one moment. With the
        // start at 2 and an interval of 200, saber 4 waits 400; with a disappear time of 500 it is
        // at half opacity at 650.
        if (block.Timer <= wait) {
            shown = 1.0f;
            light = 0.0f;
        } else {
            shown = 1.0f - Fraction(static_cast<float>(block.Timer - wait), static_cast<float>(m_DisappearTime));
            light = shown;
        }
    }
    Fade(block.Saber, shown);
    Fade(block.Light, light);
    if (shown > 0.0f)
        return false;
    block.Phase = PhaseIdle;
    block.Timer = 0;
    block.Done = true;
    return true;
}

bool CSabersMinigame::AllDone() const
{
    return std::all_of(m_Blocks.begin(), m_Blocks.end(), [](const SBlock& block) { return block.Done; });
}

void CSabersMinigame::Update()
{
    const int dt = PuzzleFrameTime();
    for (int i = 0; i < kSaberCount; ++i) {
        SBlock& block = m_Blocks[static_cast<size_t>(i)];
        if (block.Done || block.Phase == PhaseIdle)
            continue;
        block.Timer += dt;
        if (block.Phase != PhaseDisappearing) {
            // Done sabers are passed over above, so UpdateDisappearing answers true once for each
            // saber, and AllDone can hold only at the last of them. That keeps Complete to a
            // single call.
            UpdateFlash(block);
        } else if (UpdateDisappearing(block, i) && AllDone()) {
            Complete();
            SetSkipEnabled(false);
        }
    }
}

} // namespace game
