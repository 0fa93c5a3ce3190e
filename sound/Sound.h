#pragma once
#include "core/strings/NameString.h"
#include "core/time/TimerHandle.h"
#include "sound/OpenALPool.h"

#include <list>
#include <string>

namespace kt::core {
class CTimeGroup;
}

namespace kt::sound {

class CAudioManager;

// The value of a Play or setter argument that keeps the declared one.
constexpr int kKeep = -2;
constexpr float kKeepValue = -2.0f;

// One timed linear change of a value, on a clock of the audio time group, so fades
// stop while that group (or an ancestor) is paused.
class CFade {
public:
    // The idle fade: no clock, never stepped.
    CFade() = default;
    CFade(core::CTimeGroup* group, float delta, float durationMs, float delayMs);

    // The change since the previous step. A fade that spans no time applies its whole
    // change at once when its start comes.
    float Step();
    bool IsFinished() const { return m_Last >= m_End; }
    bool IsIdle() const { return !m_Clock; }
    // Pauses nest.
    void SetPaused(bool paused);

private:
    float Now() const;

    core::CTimerHandle m_Clock;
    float m_Start = -1000.0f;
    float m_End = -1000.0f;
    float m_Last = -1000.0f;
    float m_Delta = 0.0f;
    bool m_Applied = false;
};

// The parameters a declared sound and each of its playing copies share: volume and
// balance (set at once or faded), priority, repeat count and group.
class CBaseSound {
public:
    explicit CBaseSound(core::CTimeGroup* group = nullptr) : m_TimeGroup(group) {}
    CBaseSound(const CBaseSound&) = default;
    CBaseSound& operator=(const CBaseSound&) = default;
    virtual ~CBaseSound() = default;

    virtual void ChangeVolume(float delta, float durationMs, float delayMs);
    virtual void SetVolume(float volume, float durationMs, float delayMs);
    virtual void SetPriority(int priority);
    virtual void SetRepeat(int repeat);
    virtual void SetBalance(float balance, float durationMs, float delayMs);
    // Accepted and ignored: every sound plays at its own speed.
    virtual void SetSpeed(float speed) {}

    int GetPriority() const { return m_Priority; }
    int GetRepeat() const { return m_Repeat; }
    float GetVolume() const { return m_Volume; }
    float GetBalance() const { return m_Balance; }
    float GetSpeed() const { return 1.0f; }
    bool IsStopped() const { return m_Stopped; }
    size_t GetVolumeFadeCount() const { return m_VolumeFades.size(); }
    const core::CNameString88& GetGroupName() const { return m_GroupName; }
    void SetGroupName(const char* name) { m_GroupName.Assign(name ? name : ""); }
    core::CTimeGroup* GetTimeGroup() const { return m_TimeGroup; }

protected:
    core::CTimeGroup* m_TimeGroup;
    bool m_Stopped = false;
    int m_Priority = 0;
    int m_Repeat = 1; // plays in all; -1 endless
    float m_Volume = 100.0f;
    float m_Balance = 0.0f;
    std::list<CFade> m_VolumeFades;
    CFade m_BalanceFade;
    CFade m_StopFade;
    core::CNameString88 m_GroupName;
};

// A declared sound: its file, its parameters for new instances, and how many of its
// instances play.
class CSoundType : public CBaseSound {
public:
    explicit CSoundType(core::CTimeGroup* group = nullptr);
    CSoundType(const CSoundType&) = default;
    CSoundType& operator=(const CSoundType&) = default;
    ~CSoundType() override = default;

    // Stores the limit; true (and the name kept) when the file exists. The on-demand
    // flag changes nothing: sounds always stream.
    bool SetFile(const char* fileName, int maxConcurrent, bool loadOnDemand);
    void SetPlayDelay(float ms) { m_PlayDelay = ms; }
    float GetPlayDelay() const { return m_PlayDelay; }

    // Whether another instance may start now. A paused instance that resumes is held
    // to the limit but not to the delay between starts.
    bool CanStart(bool resuming = false) const;
    // A start (resuming leaves the time of the last start alone).
    void CountStart(bool resuming = false);
    void DecrementPlaying();
    COpenALPool::CVoice* AcquireVoice(bool looping);

    const std::string& GetFileName() const { return m_FileName; }
    // Milliseconds; -1 until a voice first opened the file.
    double GetLength() const { return m_Length; }
    int GetPlaying() const { return m_Playing; }
    int GetMaxConcurrent() const { return m_MaxConcurrent; }

private:
    float Now() const;

    std::string m_FileName;
    double m_Length = -1.0;
    int m_Playing = 0;
    int m_MaxConcurrent = -1;
    float m_LastStart = 0.0f;
    bool m_HasStarted = false;
    float m_PlayDelay = -1.0f;
    core::CTimerHandle m_Clock;
};

// One playing copy of a sound type, bound to one voice of the pool.
class CSound : public CBaseSound {
public:
    CSound(CSoundType& type, CAudioManager& manager);
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void ChangeVolume(float delta, float durationMs, float delayMs) override;
    void SetPriority(int priority) override;
    void SetBalance(float balance, float durationMs, float delayMs) override;
    void SetSpeed(float speed) override;

    // Takes a fresh voice and starts it; every argument but kKeep replaces the value.
    bool Play(float balance, float volume, int priority, int repeat, float speed);
    void Pause();
    void Resume();
    // Fade 0 ends the instance at once (it leaves at the manager's next update);
    // otherwise it ends when the fade time has passed.
    void Stop(float fadeMs);
    bool IsPaused() const { return m_PauseCount != 0; }
    int GetPauseCount() const { return m_PauseCount; }

    void ApplyGain();
    int GetEffectiveVolume() const;
    // Once per frame: end of the voice, repeats, fades.
    void Update();
    // Milliseconds inside the file.
    double GetPosition() const;
    void SetPosition(float seconds);

    CSoundType& GetType() const { return *m_Type; }
    COpenALPool::CVoice* GetVoice() const { return m_Voice; }

private:
    void CheckEnd();
    void UpdateFades();
    void ReleaseVoice();

    CSoundType* m_Type;
    CAudioManager* m_Manager;
    COpenALPool::CVoice* m_Voice = nullptr;
    int m_PauseCount = 0;
};

// Volume percent after master, group and ducking volumes.
int ComputeEffectiveVolume(float master, float group, float volume, float ducking);

} // namespace kt::sound
