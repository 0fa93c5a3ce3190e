/*
 * Keeps the volume, balance, priority and repeats of sound types and their playing instances, and
 * turns them into gains and calls on pooled OpenAL voices. A type counts its playing instances and
 * lends each start a voice; an instance holds that voice, and its pauses and stops keep the type's
 * count in step. Parameters change at once or through fades that yield small increments. Update
 * has to be called regularly: it notices voices that ran out, starts the next repeat and advances
 * the fades.
 */
#include "sound/Sound.h"

#include "core/fs/FileSystem.h"
#include "core/time/TimeGroup.h"
#include "core/time/Timer.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace kt::sound {
namespace {

float Clamp(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

} // namespace

// Ducking is a percentage of the sound's own volume, negative to lower it: master 100, group 100,
// volume 50 and ducking -40 give 50 - 20 = 30. The result is a whole percentage from 0 to 100, cut
// rather than rounded.
int ComputeEffectiveVolume(float master, float group, float volume, float ducking)
{
    // Whole numbers stay whole: 70 x 100 x 100 / 10000 must not come out as 69.99.
    const double value = double(master) * (double(group) * (double(volume) + double(ducking) * volume / 100.0)) / 10000.0;
    return static_cast<int>(std::trunc(std::min(std::max(value, 0.0), 100.0)));
}

// ---------------------------------------------------------------------------------------
// Fade

CFade::CFade(core::CTimeGroup* group, float delta, float durationMs, float delayMs) : m_Delta(delta)
{
    // Without a group there is no clock, and Now stays at 0.
    if (group)
        m_Clock.Attach(group->CreateTimer());
    m_Start = Now() + delayMs;
    m_Last = m_Start;
    m_End = m_Start + durationMs;
}

float CFade::Now() const
{
    return m_Clock ? static_cast<float>(m_Clock->GetElapsed()) : 0.0f;
}

// Returns the share of the delta due since the previous step, so the caller adds up results. A
// delta of -40 over 1000 ms, stepped at 250, 600 and 1200 ms, yields -10, -14 and -16.
float CFade::Step()
{
    const float now = Now();
    if (m_Start <= now) {
        const float to = now >= m_End ? m_End : now;
        // Past the end a further step adds nothing.
        const float from = std::min(m_Last >= m_Start ? m_Last : m_Start, to);
        m_Last = now;
        // A fade of no length would divide by zero below; it hands out its whole delta once, when
        // its delay is over.
        if (m_End <= m_Start) {
            if (m_Applied)
                return 0.0f;
            m_Applied = true;
            return m_Delta;
        }
        return m_Delta * (to - from) / (m_End - m_Start);
    }
    m_Last = now;
    return 0.0f;
}

void CFade::SetPaused(bool paused)
{
    if (m_Clock)
        m_Clock->SetPaused(paused);
}

// ---------------------------------------------------------------------------------------
// Parameters

void CBaseSound::ChangeVolume(float delta, float durationMs, float delayMs)
{
    // Timed changes are appended, so several volume fades can run together and their shares add
    // up.
    if (durationMs == 0.0f && delayMs == 0.0f)
        m_Volume = Clamp(m_Volume + delta, 0.0f, 100.0f);
    else
        m_VolumeFades.emplace_back(m_TimeGroup, delta, durationMs, delayMs);
}

void CBaseSound::SetVolume(float volume, float durationMs, float delayMs)
{
    m_VolumeFades.clear();
    // Fades work with differences: going from 80 to 30 queues a change of -50. The running fades
    // are dropped first, as they would carry the volume past the target.
    ChangeVolume(Clamp(volume, 0.0f, 100.0f) - m_Volume, durationMs, delayMs);
}

void CBaseSound::SetPriority(int priority)
{
    if (priority != kKeep)
        m_Priority = priority < 0 ? 0 : priority;
}

void CBaseSound::SetRepeat(int repeat)
{
    // Any other negative count becomes -1, which means looping without end.
    if (repeat != kKeep)
        m_Repeat = repeat < 0 ? -1 : repeat;
}

void CBaseSound::SetBalance(float balance, float durationMs, float delayMs)
{
    if (balance == kKeepValue)
        return;
    balance = Clamp(balance, -1.0f, 1.0f);
    if (durationMs == 0.0f && delayMs == 0.0f)
        m_Balance = balance;
    else
        m_BalanceFade = CFade(m_TimeGroup, balance - m_Balance, durationMs, delayMs);
}

// ---------------------------------------------------------------------------------------
// Sound type

CSoundType::CSoundType(core::CTimeGroup* group) : CBaseSound(group)
{
    if (group)
        m_Clock.Attach(group->CreateTimer());
}

float CSoundType::Now() const
{
    return m_Clock ? static_cast<float>(m_Clock->GetElapsed()) : 0.0f;
}

bool CSoundType::SetFile(const char* fileName, int maxConcurrent, bool loadOnDemand)
{
    // The limit is taken even when the file is refused; the earlier file name then stays.
    m_MaxConcurrent = maxConcurrent;
    if (!fileName || !*fileName || !core::CFileSystem::Instance().FileExists(fileName))
        return false;
    m_FileName = fileName;
    return true;
}

// A negative limit means no limit. With a delay of 200 ms, a start at 1000 blocks others until
// 1200. Play does not ask this itself, so its caller has to.
bool CSoundType::CanStart(bool resuming) const
{
    const bool allowed = m_MaxConcurrent < 0 || m_Playing < m_MaxConcurrent;
    // The delay keeps apart two starts; a type never started has nothing to wait for.
    if (!resuming && m_HasStarted && m_PlayDelay >= 0.0f && Now() < m_LastStart + m_PlayDelay)
        return false;
    return allowed;
}

void CSoundType::CountStart(bool resuming)
{
    ++m_Playing;
    // A resume takes up a place again but does not restart the delay between starts.
    if (!resuming) {
        m_LastStart = Now();
        m_HasStarted = true;
    }
}

void CSoundType::DecrementPlaying()
{
    if (m_Playing > 0)
        --m_Playing;
}

COpenALPool::CVoice* CSoundType::AcquireVoice(bool looping)
{
    if (m_FileName.empty())
        return nullptr;
    COpenALPool* pool = COpenALPool::Instance();
    if (!pool)
        return nullptr;
    COpenALPool::CVoice* voice = pool->AcquireVoice(m_FileName.c_str(), looping);
    // A negative length means not measured yet. The first voice opened supplies it, in
    // milliseconds; a negative answer is stored as 0, so it is not asked for again.
    if (voice && m_Length < 0.0)
        m_Length = std::max(0.0, voice->GetLength() * 1000.0);
    return voice;
}

// ---------------------------------------------------------------------------------------
// Instance

CSound::CSound(CSoundType& type, CAudioManager& manager) : CBaseSound(type), m_Type(&type), m_Manager(&manager) {}

CSound::~CSound()
{
    ReleaseVoice();
}

void CSound::ReleaseVoice()
{
    if (!m_Voice)
        return;
    // Voices are members of the pool, so without a pool there is nothing to give back and the
    // pointer is just dropped.
    if (COpenALPool* pool = COpenALPool::Instance())
        pool->ReleaseVoice(m_Voice);
    m_Voice = nullptr;
}

void CSound::ChangeVolume(float delta, float durationMs, float delayMs)
{
    CBaseSound::ChangeVolume(delta, durationMs, delayMs);
    ApplyGain();
}

void CSound::SetPriority(int priority)
{
    CBaseSound::SetPriority(priority);
    // The priority selects the ducking, so the gain has to be worked out again.
    ApplyGain();
}

void CSound::SetBalance(float balance, float durationMs, float delayMs)
{
    CBaseSound::SetBalance(balance, durationMs, delayMs);
    ApplyGain();
}

void CSound::SetSpeed(float speed)
{
    CBaseSound::SetSpeed(speed);
    ApplyGain();
}

bool CSound::Play(float balance, float volume, int priority, int repeat, float speed)
{
    // The old voice goes back first, so a repeat can find a free one even when all the others are
    // busy.
    ReleaseVoice();
    CBaseSound::SetRepeat(repeat);
    // The repeat count must be set by now: without a device the pool gives voices to looping
    // sounds alone.
    m_Voice = m_Type->AcquireVoice(m_Repeat == -1);
    if (!m_Voice)
        return false;
    // Held paused while it is set up, so no end of playback is seen before the start.
    m_PauseCount = 1;
    if (balance != kKeepValue)
        m_Balance = Clamp(balance, -1.0f, 1.0f);
    if (volume != kKeepValue)
        m_Volume = Clamp(volume, 0.0f, 100.0f);
    CBaseSound::SetPriority(priority);
    // Counted once a voice is held, so a failed start takes no place in the type's limit.
    m_Type->CountStart();
    m_Voice->SetGain(GetEffectiveVolume() / 100.0f);
    m_Voice->SetLoop(m_Repeat == -1);
    m_Voice->Start();
    m_PauseCount = 0;
    return true;
}

void CSound::Pause()
{
    if (!m_Voice)
        return;
    // Pauses nest; the first one frees the instance's place, so another sound of the type may
    // start meanwhile.
    if (m_PauseCount == 0)
        m_Type->DecrementPlaying();
    for (CFade& fade : m_VolumeFades)
        fade.SetPaused(true);
    m_BalanceFade.SetPaused(true);
    if (++m_PauseCount == 1)
        m_Voice->Pause();
}

void CSound::Resume()
{
    if (!m_Voice || m_PauseCount == 0)
        return;
    // The place given up by Pause may have been taken; the instance then ends instead of exceeding
    // the limit.
    if (!m_Type->CanStart(true)) {
        Stop(0.0f);
        return;
    }
    for (CFade& fade : m_VolumeFades)
        fade.SetPaused(false);
    m_BalanceFade.SetPaused(false);
    m_PauseCount = std::max(0, m_PauseCount - 1);
    if (m_PauseCount == 0) {
        m_Type->CountStart(true);
        m_Voice->Resume();
    }
}

void CSound::Stop(float fadeMs)
{
    if (fadeMs > 0.0f) {
        // With a delta of 0 this fade is just a timer: UpdateFades calls Stop again when it has
        // run out.
        m_StopFade = CFade(m_TimeGroup, 0.0f, fadeMs, 0.0f);
        return;
    }
    // A paused instance has already given up its place, and a stopped one must not give it up
    // twice.
    if (!m_Stopped && m_PauseCount == 0)
        m_Type->DecrementPlaying();
    m_Stopped = true;
    CBaseSound::SetRepeat(0);
}

int CSound::GetEffectiveVolume() const
{
    return ComputeEffectiveVolume(m_Manager->GetMasterVolume(), m_Manager->GetGroupVolume(m_GroupName.GetText()),
                                  m_Volume, m_Manager->GetDuckingVolume(m_Priority));
}

void CSound::ApplyGain()
{
    if (m_Voice)
        m_Voice->SetGain(GetEffectiveVolume() / 100.0f);
    CheckEnd();
}

void CSound::CheckEnd()
{
    if (m_PauseCount == 0 && m_Voice && m_Voice->IsStopped()) {
        if (m_Stopped) {
            Stop(0.0f);
        } else if (m_Repeat == -1) {
            // A looping voice stops only when its stream failed: end the instance
            // rather than hold a silent voice for good.
            Stop(0.0f);
        } else {
            // The count includes the play that just ended: 3 gives three plays in all, while 0 and
            // 1 both give one.
            --m_Repeat;
            if (m_Repeat > 0) {
                // Play counts the new start, so the finished one is taken off first.
                m_Type->DecrementPlaying();
                Play(kKeepValue, kKeepValue, kKeep, kKeep, kKeepValue);
            } else {
                Stop(0.0f);
            }
        }
    }
    if (!m_Voice)
        Stop(0.0f);
}

void CSound::Update()
{
    // Must come before CheckEnd, so that a source that ran dry is seen as ended in this same
    // update.
    if (m_Voice)
        m_Voice->CheckStopped();
    CheckEnd();
    UpdateFades();
}

void CSound::UpdateFades()
{
    if (!m_VolumeFades.empty()) {
        float sum = 0.0f;
        for (auto fade = m_VolumeFades.begin(); fade != m_VolumeFades.end();) {
            // Stepped before the test for its end, so the last share is not lost with the erased
            // fade.
            sum += fade->Step();
            if (fade->IsFinished())
                fade = m_VolumeFades.erase(fade);
            else
                ++fade;
        }
        // Clamped after summing, so opposite fades cancel: at 100, +20 and -20 leave 100, where
        // clamping each would give 80.
        m_Volume = Clamp(m_Volume + sum, 0.0f, 100.0f);
        ApplyGain();
    }
    if (!m_BalanceFade.IsIdle()) {
        m_Balance = Clamp(m_Balance + m_BalanceFade.Step(), -1.0f, 1.0f);
        ApplyGain();
        if (m_BalanceFade.IsFinished())
            m_BalanceFade = CFade();
    }
    if (!m_StopFade.IsIdle()) {
        m_StopFade.Step();
        if (m_StopFade.IsFinished()) {
            m_StopFade = CFade();
            Stop(0.0f);
        }
    }
}

// In milliseconds. The voice's position grows across loops, so it is wrapped: 7500 in a sound of
// 3000 gives 1500. With a length of 0 it is returned unwrapped.
double CSound::GetPosition() const
{
    if (!m_Voice)
        return 0.0;
    const double position = m_Voice->GetPosition() * 1000.0;
    const double length = m_Type->GetLength();
    if (length > 0.0 && length < position)
        return position - length * std::trunc(position / length);
    return position;
}

// Takes seconds, unlike GetPosition, which answers in milliseconds; without a voice the request is
// dropped.
void CSound::SetPosition(float seconds)
{
    if (m_Voice)
        m_Voice->Seek(seconds);
}

} // namespace kt::sound
