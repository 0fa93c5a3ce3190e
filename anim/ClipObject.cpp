/*
 * Plays one element's keypoint timeline against a clock. DispatchEvents calls Evaluate when the
 * clock has moved; Evaluate walks the keypoints passed since the last evaluated time,
 * ApplyKeypoint sets each pose and fires its sound and event, and Interpolate supplies the pose in
 * between. The clock is the shared clip time less a start time until Pause or Stop gives the
 * element its own timer. Keypoints are read straight from the declaration record until a change
 * calls for a private copy. Sounds of all elements sit in one list keyed by element address.
 */
#include "anim/ClipObject.h"

#include "anim/ClipServices.h"
#include "anim/PathObject.h"
#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace kt::misc::anim {
namespace {

// The element pointer is used only for comparison. Its pairs must leave the list before the
// element is gone, which the destructor sees to.
struct SElementSound {
    CClipObject* Element;
    sound::SoundHandle Handle;
};

// One list for every element of every clip; removal swaps with the last pair.
std::vector<SElementSound>& ElementSounds()
{
    // The list is allocated once and not deleted, so elements destroyed late in program shutdown
    // can still reach it.
    static std::vector<SElementSound>* sounds = new std::vector<SElementSound>();
    return *sounds;
}

void RemoveAt(std::vector<SElementSound>& sounds, size_t index)
{
    // The last pair takes the freed place, so order is not kept and a loop that removes must look
    // at the same index again.
    sounds[index] = sounds.back();
    sounds.pop_back();
}

const core::CNameString88& EmptyName()
{
    static const core::CNameString88 empty;
    return empty;
}

// A value wrapped into 0..1 the way closed paths take their parameters.
float WrapParameter(float v)
{
    // Whole turns drop out and negative values count back from 1: 1.25 gives 0.25 and -0.25 gives
    // 0.75. The small tolerance lets 1.0 stay 1.0 instead of jumping to 0.
    float m = std::fabs(v);
    if (m > 1.001f)
        m -= std::floor(m);
    return v < 0.0f ? 1.0f - m : m;
}

} // namespace

// Starting from the current clip time makes a new element's clock read 0.
CClipObject::CClipObject() : m_StartTime(ClipTime().GetTime()) {}

// The path pointer still leads to the original's path; CClip's copy constructor rebinds it.
// Registered sounds are not taken over.
CClipObject::CClipObject(const CClipObject& other)
    : m_Path(other.m_Path), m_Record(other.m_Record), m_Muted(other.m_Muted), m_Visible(other.m_Visible),
      m_PlayState(other.m_PlayState), m_LoopMode(other.m_LoopMode), m_Direction(other.m_Direction),
      m_LastTime(other.m_LastTime), m_Keypoints(other.m_Keypoints), m_From(other.m_From), m_To(other.m_To),
      m_Current(other.m_Current), m_Timer(other.m_Timer), m_StartTime(other.m_StartTime),
      m_Listener(other.m_Listener), m_UserFlags(other.m_UserFlags)
{
    // m_Keypoints was copied above and still points into the other element's private array. It has
    // to move to the new array, or it would dangle once the other is destroyed.
    if (other.m_OwnedKeypoints) {
        const int count = other.GetKeypointCount();
        m_OwnedKeypoints.reset(new ClipKeypoint[count]);
        std::copy(other.m_OwnedKeypoints.get(), other.m_OwnedKeypoints.get() + count, m_OwnedKeypoints.get());
        m_Keypoints = m_OwnedKeypoints.get();
    }
}

CClipObject::~CClipObject()
{
    // Pairs left under this address could later be taken for those of a new element allocated at
    // the same place.
    CClipObject::StopSounds();
}

const core::CNameString88& CClipObject::GetResourceName() const
{
    return EmptyName();
}

const core::CNameString88& CClipObject::GetName() const
{
    return m_Record ? m_Record->Id : EmptyName();
}

CElementPlacement CClipObject::GetPlacement() const
{
    CElementPlacement placement;
    placement.Position = GetPosition();
    placement.Quad = GetQuad();
    placement.Rotation = GetRotation();
    return placement;
}

bool CClipObject::ContainsPoint(const core::CVector2& point) const
{
    return GetPlacement().GetWorldQuad().ContainsPoint(point.X, point.Y);
}

// The element keeps pointers to the record and to the keypoints inside it, so the record must
// outlive it.
void CClipObject::Load(const ClipObjectDefinition* record, LoadPathHelper& paths)
{
    m_OwnedKeypoints.reset();
    StopSounds();
    m_Keypoints = record->GetVariablePart();
    // Set before the placement calls because SetPositionSnapped reads the record's Snap.
    m_Record = record;
    m_From = m_To = -1;
    m_UserFlags = static_cast<uint32_t>(record->UserFlags);
    SetPositionSnapped(record->Position);
    SetQuad(record->Quad);
    SetRotation(record->Angle);
    SetColor(record->Color);
    SetAdditive(record->Additive != 0);
    SetFlags(static_cast<uint32_t>(record->Flip));
    m_Visible = record->Visible != 0;
    // Negative values are out of range too.
    if (static_cast<uint32_t>(record->LoopMode) < 3)
        m_LoopMode = static_cast<ELoopMode>(record->LoopMode);
    if (static_cast<uint32_t>(record->Direction) < 2)
        m_Direction = static_cast<uint8_t>(record->Direction);
    if (!record->Path.IsEmpty())
        SetPath(paths.FindPath(record->Path.GetText()));
}

void CClipObject::SetPositionSnapped(const core::CVector2& point)
{
    // A snapping element may stand only on its path, so the requested point is replaced by the
    // nearest one on it.
    if (m_Record && m_Record->Snap && m_Path) {
        const CPathGeometry& path = m_Path->GetGeometry();
        core::CVector2 offset;
        SetPosition(path.PointAt(path.NearestParameter(point, offset)));
        return;
    }
    SetPosition(point);
}

SElementSnapshot CClipObject::GetStateSnapshot() const
{
    SElementSnapshot snapshot;
    ClipKeypoint& state = snapshot.State;
    state.Time = GetLocalTime();
    state.Position = GetPosition();
    state.Quad = GetQuad();
    state.Angle = GetRotation();
    state.Color = GetColor();
    state.Flags = static_cast<int32_t>(GetFlags());
    state.ControlFlags = static_cast<int32_t>(GetControlFlags());
    // A sound is reported only if its time equals the local time exactly; the first named one
    // wins.
    if (m_Record && GetKeypointCount() > 0) {
        const ClipSoundPoint* sounds = m_Record->GetSoundPoints();
        for (int i = 0; i < m_Record->SoundCount; ++i) {
            if (sounds[i].Time == state.Time && !sounds[i].Name.IsEmpty()) {
                snapshot.SoundName = sounds[i].Name.GetText();
                break;
            }
        }
    }
    return snapshot;
}

// Copies on first change. The record belongs to the declaration and serves each element loaded
// from it, so edits must not reach it. With no keypoints one slot is still allocated, and the
// result is not null.
ClipKeypoint* CClipObject::OwnKeypoints()
{
    if (!m_OwnedKeypoints) {
        const int count = GetKeypointCount();
        m_OwnedKeypoints.reset(new ClipKeypoint[count > 0 ? count : 1]);
        if (count > 0)
            std::copy(m_Keypoints, m_Keypoints + count, m_OwnedKeypoints.get());
        m_Keypoints = m_OwnedKeypoints.get();
    }
    return m_OwnedKeypoints.get();
}

// Element sounds.

void CClipObject::RegisterSound(CClipObject* element, sound::SoundHandle handle)
{
    ElementSounds().push_back({element, handle});
}

size_t CClipObject::GetRegisteredSoundCount()
{
    return ElementSounds().size();
}

void CClipObject::DropFinishedSounds()
{
    std::vector<SElementSound>& sounds = ElementSounds();
    // After a removal another pair sits at i, so i moves on only when nothing was removed.
    for (size_t i = 0; i < sounds.size();) {
        if (sounds[i].Element == this && !sound::Sounds().IsPlaying(sounds[i].Handle))
            RemoveAt(sounds, i);
        else
            ++i;
    }
}

void CClipObject::StopSounds()
{
    // Finished sounds leave first, so Stop is called only for handles that were still playing.
    DropFinishedSounds();
    std::vector<SElementSound>& sounds = ElementSounds();
    for (size_t i = 0; i < sounds.size();) {
        if (sounds[i].Element == this) {
            sound::Sounds().Stop(sounds[i].Handle, 0.0f);
            RemoveAt(sounds, i);
        } else {
            ++i;
        }
    }
}

void CClipObject::PauseSounds(bool pause)
{
    for (const SElementSound& pair : ElementSounds()) {
        if (pair.Element == this)
            sound::Sounds().SetPaused(pair.Handle, pause);
    }
}

// Muting turns running sounds down to 0 instead of stopping them, so they can be heard again on
// unmuting. Sounds whose keypoint passes while muted are not started at all.
void CClipObject::SetMuted(bool muted)
{
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    DropFinishedSounds();
    for (const SElementSound& pair : ElementSounds()) {
        if (pair.Element == this)
            sound::Sounds().SetVolume(pair.Handle, muted ? 0.0f : sound::Sounds().GetDeclaredVolume(pair.Handle));
    }
}

// Clock and play states.

int CClipObject::GetTime() const
{
    // Once the element has its own timer, m_StartTime no longer counts.
    if (m_Timer)
        return m_Timer->GetElapsed();
    return ClipTime().GetTime() - m_StartTime;
}

void CClipObject::SetClock(int time)
{
    // The inverse of GetTime: with clip time 5000 and a requested time of 200 the start becomes
    // 4800, and GetTime then gives 200.
    if (m_Timer)
        m_Timer->SetElapsed(time);
    else
        m_StartTime = ClipTime().GetTime() - time;
}

void CClipObject::Seek(int time, bool evaluateNow, const CPlacementTransform& transform)
{
    if (GetKeypointCount() == 0)
        return;
    SetClock(time);
    // One before the new time, so that a keypoint exactly there counts as not yet reached while
    // earlier ones are passed over.
    m_LastTime = GetTime() - 1;
    if (evaluateNow)
        Evaluate(transform);
}

// The last time is left alone, so when playing, a jump forward fires the keypoints between the old
// and new time.
void CClipObject::SetTime(int time, bool evaluateNow, const CPlacementTransform& transform)
{
    if (GetKeypointCount() == 0)
        return;
    SetClock(time);
    if (evaluateNow)
        Evaluate(transform);
}

void CClipObject::Play()
{
    if (m_PlayState == Paused) {
        DropFinishedSounds();
        PauseSounds(false);
    }
    if (m_Timer && m_Timer->IsPaused())
        m_Timer->SetPaused(false);
    // Read after the timer runs again. After Stop the clock is 0 and this gives -1, so playback
    // begins with the first keypoint; after a pause at 500 it gives 499, and earlier keypoints do
    // not fire again.
    m_LastTime = GetTime() - 1;
    m_PlayState = Playing;
}

void CClipObject::Pause()
{
    DropFinishedSounds();
    PauseSounds(true);
    if (GetKeypointCount() == 0)
        return;
    if (!m_Timer) {
        // The shared clip time cannot halt for one element, so it moves to its own timer. The time
        // must be read before attaching, because GetTime uses the timer as soon as there is one.
        const int now = GetTime();
        m_Timer.Attach(ClipTime().CreateTimer());
        m_Timer->SetElapsed(now);
    }
    if (!m_Timer->IsPaused())
        m_Timer->SetPaused(true);
    m_PlayState = Paused;
}

void CClipObject::Stop()
{
    StopSounds();
    if (GetKeypointCount() == 0)
        return;
    if (!m_Timer)
        m_Timer.Attach(ClipTime().CreateTimer());
    m_Timer->SetElapsed(0);
    if (!m_Timer->IsPaused())
        m_Timer->SetPaused(true);
    // The clock is 0 but the last time is -1, so the next DispatchEvents still evaluates once and
    // shows the start pose, without sounds or events.
    m_LastTime = -1;
    m_PlayState = Stopped;
}

void CClipObject::DispatchEvents(const CPlacementTransform& transform)
{
    // A clock that has not moved needs no work, so a paused element is not evaluated again at the
    // same time.
    if (GetTime() != m_LastTime)
        Evaluate(transform);
}

int CClipObject::GetDuration() const
{
    const int count = GetKeypointCount();
    if (count == 0)
        return 0;
    const int last = m_Keypoints[count - 1].Time;
    // A ping-pong pass goes there and back: with the last keypoint at 1000 it lasts 2000.
    return m_LoopMode == ELoopMode::PingPong ? 2 * last : last;
}

int CClipObject::GetLocalTime() const
{
    const int count = GetKeypointCount();
    if (count == 0)
        return 0;
    // 64 bits, because twice the duration may not fit in an int.
    const int64_t d = m_Keypoints[count - 1].Time;
    if (d == 0)
        return 0;
    const int64_t clock = GetTime();
    int64_t local = 0;
    if (m_LoopMode == ELoopMode::Once) {
        local = std::clamp<int64_t>(clock, 0, d);
    } else if (m_LoopMode == ELoopMode::Loop) {
        // An exact multiple shows the end of the pass, not the start of the next: with d = 1000,
        // clock 2500 gives 500 but 2000 gives 1000.
        local = clock % d;
        if (local == 0 && clock != 0)
            local = d;
    } else {
        // Folds the way back onto the way there: with d = 1000, clock 1500 gives 2000 - 1500 =
        // 500. Direction 1 then mirrors the result, so a local time of 300 becomes 700.
        int64_t folded = clock % (2 * d);
        if (folded == 0 && clock != 0)
            folded = 2 * d;
        local = folded > d ? 2 * d - folded : folded;
    }
    return static_cast<int>(m_Direction == 1 ? d - local : local);
}

const ClipKeypoint* CClipObject::FindKeypointAt(int time) const
{
    for (int i = 0; i < GetKeypointCount(); ++i) {
        if (m_Keypoints[i].Time == time)
            return &m_Keypoints[i];
    }
    return nullptr;
}

ClipKeypoint* CClipObject::FindKeypointAtForChange(int time)
{
    // Looked up first so that a miss does not cost a private copy. The search is repeated below
    // because this result may point into the shared record.
    if (!FindKeypointAt(time))
        return nullptr;
    ClipKeypoint* keypoints = OwnKeypoints();
    for (int i = 0; i < GetKeypointCount(); ++i) {
        if (keypoints[i].Time == time)
            return &keypoints[i];
    }
    return nullptr;
}

// Evaluation.

void CClipObject::Evaluate(const CPlacementTransform& transform)
{
    const int n = GetKeypointCount();
    if (n == 0)
        return;
    const ClipKeypoint* k = m_Keypoints;
    const int t = GetTime();
    // A stopped element only shows the pose for its clock. Every call in this branch passes key
    // -1, so nothing fires.
    if (m_PlayState == Stopped) {
        if (n == 1) {
            ApplyKeypoint(k[0], -1, -1, transform);
        } else if (k[n - 1].Time < t) {
            // With both ends the same, any fraction gives the last keypoint's pose; 0.5 also
            // leaves the control flags at 0.
            Interpolate(n - 1, n - 1, 0.5f);
            ApplyKeypoint(m_Current, -1, -1, transform);
        } else {
            // Before the first keypoint no segment matches and the pose stays as it is. On a
            // shared boundary the earlier segment is taken.
            for (int i = 0; i + 1 < n; ++i) {
                if (k[i].Time <= t && t <= k[i + 1].Time) {
                    const int span = k[i + 1].Time - k[i].Time;
                    // Two keypoints at one time hold the first until the second is reached.
                    const float x = k[i].Interpolate && span != 0 ? float(t - k[i].Time) / float(span) : 0.0f;
                    Interpolate(i, i + 1, x);
                    ApplyKeypoint(m_Current, -1, -1, transform);
                    break;
                }
            }
        }
        m_LastTime = t;
        return;
    }
    if (n == 1) {
        // A lone keypoint fires once, when the last time is still -1; later calls only record the
        // clock.
        if (m_LastTime == -1)
            ApplyKeypoint(k[0], 0, -1, transform);
        m_LastTime = t;
        return;
    }

    // The walk keeps r, the next keypoint to reach, and q, the clock time at which it is due.
    // Direction 1 starts at the last keypoint and steps down, while q still counts up from 0.
    int first = 0;
    int end = n - 1;
    int step = 1;
    if (m_Direction == 1) {
        std::swap(first, end);
        step = -1;
    }
    ELoopMode mode = m_LoopMode;
    // A timeline whose passes take no time would loop forever: it plays once.
    if (mode != ELoopMode::Once && (GetDuration() <= 0 || k[n - 1].Time - k[0].Time <= 0))
        mode = ELoopMode::Once;
    const int last = m_LastTime;
    int64_t q = 0;
    if (last != -1 && mode != ELoopMode::Once) {
        const int64_t d = GetDuration();
        // Starts at the beginning of the pass that holds the last time, so long playback does not
        // rewalk earlier passes: last = 2300 with d = 1000 gives q = 2000.
        q = (last / d) * d;
    }
    int r = first;
    const auto advance = [&]() {
        if (r == end) {
            if (mode == ELoopMode::Once)
                return false;
            // Looping jumps back to the first keypoint without adding time, so the end and start
            // keypoints are both due at the same moment and both fire.
            if (mode == ELoopMode::Loop) {
                r = first;
                return true;
            }
            // Ping-pong turns round on the end keypoint and goes straight to its neighbour, so the
            // end fires once per turn.
            std::swap(first, end);
            step = -step;
        }
        const int next = r + step;
        // Going down the time difference is negative; multiplying by the step makes q grow either
        // way.
        q += int64_t(k[next].Time - k[r].Time) * step;
        r = next;
        return true;
    };
    // Passes over keypoints that were already due at the last evaluation. A finished one-shot
    // timeline ends here and keeps its end pose.
    while (last >= q) {
        if (!advance())
            return;
    }
    // Fires each keypoint due by now, in order. With keypoints at 0, 400 and 1000, looping, last =
    // 350 and t = 1050, this fires 400, 1000 and then 0, the last two with q = 1000, and leaves r
    // at 400 with q = 1400.
    while (t >= q) {
        ApplyKeypoint(k[r], k[r].Time, q, transform);
        if (!advance()) {
            m_LastTime = t;
            return;
        }
    }
    const int p = r - step;
    if (p < 0 || p >= n) {
        // A clock before the walk's start (a negative seek) has no keypoint behind it: hold the first.
        ApplyKeypoint(k[r], -1, -1, transform);
        m_LastTime = t;
        return;
    }
    // The segment under way runs from q0 to q. In the example above q0 is 1000 and x is 50 / 400 =
    // 0.125. At exactly q0, or when the keypoint does not interpolate, the pose already applied
    // stands.
    const int64_t d = std::llabs(int64_t(k[r].Time) - k[p].Time);
    const int64_t q0 = q - d;
    if (t != q0 && k[p].Interpolate) {
        const float x = d != 0 ? float(t - q0) / float(d) : 0.0f;
        Interpolate(p, r, x);
        ApplyKeypoint(m_Current, -1, -1, transform);
    }
    m_LastTime = t;
}

float CClipObject::InterpolatePathParameter(float from, float to, float x) const
{
    if (!m_Path->GetGeometry().IsClosed())
        return from + (to - from) * x;
    // On a closed path the shorter way round is taken. From 0.9 to 0.1, forward is 0.2 and
    // backward 0.8, so x = 0.75 gives 0.9 + 0.15 = 1.05, wrapped to 0.05. Equal distances go
    // backward.
    from = WrapParameter(from);
    to = WrapParameter(to);
    const float forward = (from <= to && to <= 1.001f) ? to - from : 1.0f - from + to;
    const float backward = (to >= 0.0f && from >= to) ? from - to : from + 1.0f - to;
    const float result = backward > forward ? from + forward * x : from - backward * x;
    return WrapParameter(result);
}

// Fills m_Current and notes the pair used, but does not move the element; ApplyKeypoint does that.
void CClipObject::Interpolate(int fromIndex, int toIndex, float x)
{
    m_From = fromIndex;
    m_To = toIndex;
    const ClipKeypoint& from = m_Keypoints[fromIndex];
    const ClipKeypoint& to = m_Keypoints[toIndex];
    ClipKeypoint& current = m_Current;
    const auto lerp = [x](float a, float b) { return a + (b - a) * x; };
    current.Time = from.Time;
    current.Position = core::CVector2(lerp(from.Position.X, to.Position.X), lerp(from.Position.Y, to.Position.Y));
    for (int i = 0; i < 4; ++i)
        current.Quad.Corners[i] = core::CVector2(lerp(from.Quad.Corners[i].X, to.Quad.Corners[i].X),
                                                 lerp(from.Quad.Corners[i].Y, to.Quad.Corners[i].Y));
    // Angles blend as plain numbers, not the shorter way round: halfway from 350 to 10 is 180.
    current.Angle = lerp(from.Angle, to.Angle);
    current.PathParameter =
        m_Path ? InterpolatePathParameter(from.PathParameter, to.PathParameter, x) : from.PathParameter;
    // Keypoint times of a damaged clip can put x far outside 0..1 (or make it NaN).
    const auto channel = [x](int16_t a, int16_t b) {
        // The clamp comes before the cast because converting an out-of-range float to int16_t is
        // undefined. A NaN compares unequal to itself and would pass through the clamp, so it
        // falls back to the first value.
        const float value = static_cast<float>(a) + x * static_cast<float>(b - a);
        if (value != value)
            return a;
        return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    };
    current.Color.R = channel(from.Color.R, to.Color.R);
    current.Color.G = channel(from.Color.G, to.Color.G);
    current.Color.B = channel(from.Color.B, to.Color.B);
    current.Color.A = channel(from.Color.A, to.Color.A);
    // Flags cannot be blended: they hold until the far end is practically reached. Control flags
    // apply only at either end and are 0 in between.
    current.Flags = x > 0.999f ? to.Flags : from.Flags;
    current.ControlFlags = x > 0.999f ? to.ControlFlags : x < 0.001f ? from.ControlFlags : 0;
    current.Interpolate = from.Interpolate;
}

// The key is the keypoint's own time, matched against sound and event times. The base time is the
// clock time at which it was due, from which StartSound works out how late it is.
void CClipObject::ApplyKeypoint(const ClipKeypoint& keypoint, int key, int64_t baseTime,
                                const CPlacementTransform& transform)
{
    core::CVector2 position = keypoint.Position;
    // A snapping element takes its place from the path parameter, and the keypoint's own position
    // is ignored.
    if (m_Record && m_Record->Snap && m_Path)
        position = m_Path->GetGeometry().PointAt(keypoint.PathParameter);
    SetPosition(transform.TransformPoint(position));
    SetQuad(transform.TransformQuad(keypoint.Quad, keypoint.Angle));
    SetRotation(transform.TransformAngle(keypoint.Angle));
    SetColor(keypoint.Color);
    SetFlags(static_cast<uint32_t>(keypoint.Flags));
    SetControlFlags(static_cast<uint32_t>(keypoint.ControlFlags));
    // Interpolated poses carry key -1 and fire nothing.
    if (key == -1 || !m_Record)
        return;
    if (!m_Muted) {
        const ClipSoundPoint* sounds = m_Record->GetSoundPoints();
        for (int i = 0; i < m_Record->SoundCount; ++i) {
            if (sounds[i].Time == key && !sounds[i].Name.IsEmpty()) {
                StartSound(sounds[i].Name.GetText(), baseTime);
                break;
            }
        }
    }
    // Events fire even when muted, and after the pose is set, so the listener finds the element in
    // place. Evaluate is still walking the keypoints at this point, so a listener must not reload
    // or delete the element.
    if (m_Listener) {
        const ClipEvent* events = m_Record->GetEnd();
        for (int i = 0; i < m_Record->EventCount; ++i) {
            if (events[i].Time == key && !events[i].Name.IsEmpty()) {
                m_Listener->OnClipEvent(events[i].Name.GetText());
                break;
            }
        }
    }
}

// A sound reached late starts that far into it, or not at all once it would have ended.
void CClipObject::StartSound(const char* name, int64_t baseTime)
{
    sound::ISoundPort& sounds = sound::Sounds();
    // A keypoint due at 400 but reached at clock 650 is 250 late. A base time of -1 counts as on
    // time.
    const int64_t late = baseTime == -1 ? 0 : std::max<int64_t>(0, GetTime() - baseTime);
    float length = -1.0f;
    if (sounds.GetTypeRepeat(name) != -1) {
        length = sounds.GetTypeLength(name);
        // Refused before Play, so a sound that is already over does not start for a moment.
        if (length != -1.0f && float(late) >= length)
            return;
    }
    const sound::SoundHandle handle = sounds.Play(name);
    if (handle == 0)
        return;
    // No length came from the type, so the started sound is asked for its own.
    if (length == -1.0f)
        length = sounds.GetLength(handle);
    if (!(length > 0.001f))
        return; // keeps playing, not registered
    // Catches sounds that skipped the earlier check and turn out to be over once their length is
    // known.
    if (float(late) > length) {
        sounds.Stop(handle, 0.0f);
        return;
    }
    // Lengths under 1 ms have no whole milliseconds to take a remainder of.
    const int64_t whole = static_cast<int64_t>(length);
    // A late start enters the sound part way, converted from milliseconds to seconds: 250 late in
    // a sound of length 1000 sets position 0.25.
    if (whole > 0 && late % whole != 0)
        sounds.SetPosition(handle, float(late % whole) / 1000.0f);
    // Registering is what lets Pause, Stop and SetMuted reach the sound. Dropping finished ones
    // right after keeps this element's old handles from piling up.
    RegisterSound(this, handle);
    DropFinishedSounds();
}

} // namespace kt::misc::anim
