/*
 * Steps rings through their clips on timers and locks a ring that comes to rest on position 1.
 * Init reads the step times and derives each ring's Timer from the picture the scene shows. A
 * click asks a turning ring to stop or restarts a resting one, while the stepping itself happens
 * in Update through UpdateRing. Skip sets m_Skipping, which makes rings run on to position 1
 * instead of stopping on request. Timer and the shown clip have to agree, because a step ends when
 * Timer reaches the end time of that clip's position.
 */
#include "game/minigames/puzzles/GraveyardDoorMinigame.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 632;
// A ring whose data gives no step turns by these: a step of half a second.
constexpr int kDefaultFrames = 10;
constexpr int kDefaultFrameDelay = 50;
const char* const kStartSound = "ring_start";
const char* const kStopSound = "ring_stop";

} // namespace

CGraveyardDoorMinigame::CGraveyardDoorMinigame()
{
    SetTaskText(kTaskText);
}

// Spreads a space-separated list over the rings in order; the member pointer picks which field is
// filled. Tokens past the last ring are ignored, and a ring without a token keeps its value, which
// Init then replaces if it is not positive.
void CGraveyardDoorMinigame::ReadRingValues(const char* name, const char* value, int SRing::*field)
{
    const std::vector<std::string> tokens = SplitText(value, " ");
    for (size_t k = 0; k < tokens.size() && k < kRings; ++k)
        ReadIntParameter(tokens[k].c_str(), m_Rings[k].*field, name, GetMinigameName());
}

void CGraveyardDoorMinigame::Init()
{
    RunBlockCommands();
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "frame_delay") == 0)
            ReadRingValues(name, value, &SRing::FrameDelay);
        else if (std::strcmp(name, "num_frames") == 0)
            ReadRingValues(name, value, &SRing::Frames);
        else
            ReadSkipParameter(name, value);
    }
    const qe::CScene* scene = GetScene();
    for (int n = 0; n < kRings; ++n) {
        SRing& ring = m_Rings[static_cast<size_t>(n)];
        // One bad value replaces both: 12 frames with a delay of 0 become 10 frames of 50 ms, a
        // step of 500 ms.
        if (ring.Frames <= 0 || ring.FrameDelay <= 0) {
            // A step of 0 would end every step at once: the ring would spin a turn a frame.
            kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                             "mini-game '%s': ring %d has %d frames of %d ms, turning %d of %d ms",
                                             GetMinigameName(), n + 1, ring.Frames, ring.FrameDelay, kDefaultFrames,
                                             kDefaultFrameDelay);
            ring.Frames = kDefaultFrames;
            ring.FrameDelay = kDefaultFrameDelay;
        }
        ring.StepDuration = ring.Frames * ring.FrameDelay;
        qe::CGroupObject* group = scene ? scene->GetGroup(("ring_" + std::to_string(n + 1)).c_str()) : nullptr;
        for (int k = 0; k < kPositions; ++k) {
            const std::string number = std::to_string(k + 1);
            qe::CClipObject* clip = group ? group->GetClip(("anim_" + number).c_str()) : nullptr;
            ring.Clips[static_cast<size_t>(k)] = clip;
            // Puts Timer at the start of the shown clip's step. With steps of 500 ms and the third
            // clip shown (k = 2) it starts at 1000, and the step ends at 1500.
            if (IsShown(clip))
                ring.Timer = ring.StepDuration * k;
            ring.Images[static_cast<size_t>(k)] = group ? group->GetImage(number.c_str()) : nullptr;
        }
        RestOnShownImage(ring);
    }
}

// A ring saved at rest shows an image and no clip: it starts at rest there (locked on
// position 1), so a click sets it turning again.
void CGraveyardDoorMinigame::RestOnShownImage(SRing& ring)
{
    if (std::any_of(ring.Clips.begin(), ring.Clips.end(), [](const qe::CClipObject* clip) { return IsShown(clip); }))
        return;
    for (int k = 0; k < kPositions; ++k) {
        if (!IsShown(ring.Images[static_cast<size_t>(k)]))
            continue;
        ring.Turning = false;
        ring.Locked = k == 0;
        // The same start time a clip here would get, so StartRing can play that clip for one full
        // step without touching Timer.
        ring.Timer = ring.StepDuration * k;
        return;
    }
}

qe::CSceneObject* CGraveyardDoorMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Rings[0].Images[0];
}

// Swaps the shown image for the clip of the same position. Timer is left alone, as it already
// stands at about the start of that position's step. If no image is shown, nothing changes.
void CGraveyardDoorMinigame::StartRing(SRing& ring)
{
    for (int k = 0; k < kPositions; ++k) {
        if (!IsShown(ring.Images[static_cast<size_t>(k)]))
            continue;
        HideObject(ring.Images[static_cast<size_t>(k)]);
        qe::CClipObject* clip = ring.Clips[static_cast<size_t>(k)];
        ShowObject(clip);
        if (clip)
            clip->Play();
        ring.Turning = true;
        return;
    }
}

bool CGraveyardDoorMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Skipping)
        return true;
    for (SRing& ring : m_Rings) {
        // The image of position 1 is the click target for the whole ring, whatever position it
        // stands at.
        if (ring.Locked || !Accepts(ring.Images[0], point))
            continue;
        if (ring.Turning) {
            // Only a request: UpdateRing acts on it when the current step ends, so further clicks
            // during that step change nothing.
            ring.StopRequested = true;
        } else {
            StartRing(ring);
            PlaySound(kStopSound);
        }
        return true;
    }
    return false;
}

bool CGraveyardDoorMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    return m_Skipping ||
           ShowHandOver(m_Rings, [](const SRing& ring) { return ring.Locked ? nullptr : ring.Images[0]; }, point);
}

void CGraveyardDoorMinigame::Skip()
{
    if (m_Solved)
        return;
    m_Skipping = true;
    for (SRing& ring : m_Rings) {
        // Resting rings have to be set going, since Update passes over them and they would never
        // reach position 1. Rings already turning just carry on.
        if (!ring.Locked && !ring.Turning)
            StartRing(ring);
    }
}

void CGraveyardDoorMinigame::Update()
{
    if (m_Solved)
        return;
    const int delta = PuzzleFrameTime();
    for (SRing& ring : m_Rings) {
        if (ring.Turning && !ring.Locked)
            UpdateRing(ring, delta);
    }
    if (std::all_of(m_Rings.begin(), m_Rings.end(), [](const SRing& ring) { return ring.Locked; })) {
        m_Solved = true;
        Complete();
        SetSkipEnabled(false);
    }
}

// Advances at most one step per call. Ends are counted from the start of the turn, not of the
// step: with 500 ms steps, a first step that ends late at 512 is still followed by an end at 1000,
// so lateness does not add up within a turn. After a long frame the ring catches up by one step
// per update.
void CGraveyardDoorMinigame::UpdateRing(SRing& ring, int delta)
{
    ring.Timer += delta;
    int shown = -1;
    for (int k = 0; k < kPositions; ++k) {
        if (IsShown(ring.Clips[static_cast<size_t>(k)]) && ring.Timer >= (k + 1) * ring.StepDuration) {
            shown = k;
            break;
        }
    }
    if (shown < 0)
        return;
    HideObject(ring.Clips[static_cast<size_t>(shown)]);
    int next = shown + 1;
    // Past the last position the turn begins again, and Timer goes back to 0 with it, because the
    // end times are counted from position 1.
    if (next == kPositions) {
        next = 0;
        ring.Timer = 0;
    }
    // While skipping, a ring locks as soon as it comes round to position 1. The check comes before
    // the one for a stop request, which skipping overrides.
    if (m_Skipping && next == 0) {
        ring.Locked = true;
        ShowObject(ring.Images[0]);
        return;
    }
    if (!ring.StopRequested || m_Skipping) {
        qe::CClipObject* clip = ring.Clips[static_cast<size_t>(next)];
        ShowObject(clip);
        if (clip)
            clip->Play();
        return;
    }
    // At rest on the position the finished step led to.
    ring.Turning = false;
    ring.StopRequested = false;
    ring.Locked = next == 0;
    ShowObject(ring.Images[static_cast<size_t>(next)]);
    PlaySound(kStartSound);
}

} // namespace game
