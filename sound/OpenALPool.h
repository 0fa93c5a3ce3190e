#pragma once
#include "core/mt/CriticalSection.h"
#include "core/mt/Event.h"
#include "core/mt/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace kt::sound {

class COggVorbisStream;

// Opens the default OpenAL device and its context. Without a device the "Warning" box
// is shown (even while boxes are suppressed) and the result is false. With createPool
// (also after a failure) the voice pool and the device watch are set up once.
bool OpenALStartup(bool createPool);
// Destroys the pool when asked, then the context, and closes the device.
void OpenALShutdown(bool destroyPool);
// Rebuilds OpenAL on the current default device and resumes what was playing; the
// device watch calls it on its own thread. With no device open it only tries to open
// one, quietly, and takes it up when that works: what played when the last one went
// plays on from where it would be. A rebuild that finds no device leaves the loss for
// TakeDeviceLoss.
void OnDefaultDeviceChanged();
// True once after a rebuild lost the device and found none to replace it, when no
// device has been taken up since.
bool TakeDeviceLoss();
// A device and a context are open.
bool IsOpenALReady();
// Sound can be played: false from a start or a rebuild that opened no device until one
// is taken up; a rebuild under way does not change it.
bool IsAudioOutputAvailable();
// The open device still plays (true when none is open).
bool IsOpenALDeviceConnected();

// For tests: from the next opening of the output (start-up or rebuild) on, OpenAL Soft's
// loopback device stands in for the default device, mixing 32-bit float stereo at `rate`
// only when RenderLoopbackOutput asks, so the caller decides when samples are mixed and
// how many; 0 returns to the default device.
void SetLoopbackOutputRate(int rate);
// Mixes the next `frames` frames of the loopback output into `samples` (interleaved
// left, right); false, with nothing written, when no loopback device is open. Waits for
// a device rebuild to end, so no frame is mixed while the voices are being moved.
bool RenderLoopbackOutput(float* samples, int frames);

// Report a failed OpenAL call ("OpenAL ALC error" / "OpenAL error") naming the source
// file and call site; true when the last call succeeded.
bool CheckAlcError(const char* sourceName, int line);
bool CheckAlError(const char* sourceName, int line);

// Every sound plays on one of a fixed set of voices; each streams an Ogg Vorbis file
// through a ring of buffers on one source, refilled by one streaming thread.
// Lock order: a rebuild's own lock, the pool lock, then a voice lock. The main thread
// takes voice locks only.
class COpenALPool {
public:
    static constexpr int kVoiceCount = 64;
    // A start decodes four buffers on the caller's thread; the streaming thread tops the
    // queue up to the whole ring (about 0.75 s of 44.1 kHz stereo), so a refill pass
    // that comes late on a busy machine, or a mixer catching up in a burst, finds data
    // still queued instead of a source that ran dry.
    static constexpr int kBufferCount = 16;
    static constexpr int kStartBuffers = 4;
    static constexpr int kBufferBytes = 8192;
    // Milliseconds between two refill passes.
    static constexpr int kRefillInterval = 20;

    class CVoice {
    public:
        enum class EState : int { Playing = 0, Paused = 1, Stopped = 2 };

        CVoice();
        ~CVoice();

        bool Open(const char* fileName);
        // Why the last Open failed, naming the file.
        std::string GetOpenProblem();
        void Release();
        // The stream is open (the voice is busy); no lock.
        bool IsOpen() const { return m_Busy.load(std::memory_order_acquire); }

        // Without a device a looping voice is held from its beginning, to play from where
        // it would be once one opens.
        void Start();
        // Streaming thread: requeues the buffers the source has finished.
        void Refill();
        void Seek(double seconds);
        void Stop();
        void Pause();
        void Resume();
        bool IsStopped();
        // A one-shot voice whose source ran out after the end of its stream becomes
        // stopped.
        void CheckStopped();
        void SetLoop(bool loop) { m_Loop.store(loop, std::memory_order_relaxed); }
        bool IsLooping() const { return m_Loop.load(std::memory_order_relaxed); }
        void SetGain(float gain);
        // Seconds played since the last start or seek (grows across loops).
        double GetPosition();
        // The stream's length in seconds.
        double GetLength();
        EState GetState();
        // The OpenAL source, 0 without one (tests read its properties).
        unsigned GetSource();

        CVoice(const CVoice&) = delete;
        CVoice& operator=(const CVoice&) = delete;

    private:
        friend class COpenALPool;

        int ReadPcm(void* buffer, int bytes);
        // Queues buffers after the last queued one until the ring is full, at most
        // `limit`, or the stream has nothing more; false when a looping stream failed.
        bool QueueMore(int limit);
        double GetPositionLocked();
        // Where a voice held without a device stands (seconds) at `now` (ms).
        double GetHeldPosition(double now) const;
        void GenerateNames();
        void DeleteNames();

        // Held apart so that the codec's headers stay inside this folder.
        std::unique_ptr<COggVorbisStream> m_Stream;
        unsigned m_Buffers[kBufferCount] = {};
        // The ring's queued buffers run from m_Current for m_Queued places.
        int m_Current = -1;
        int m_Queued = 0;
        unsigned m_Source = 0;
        bool m_HasNames = false;
        EState m_State = EState::Stopped;
        std::atomic<bool> m_Loop{false};
        std::atomic<bool> m_Busy{false};
        float m_Gain = 1.0f;
        double m_PlayedTime = 0.0;
        // Kept across a device rebuild, and while no device is open: a held voice has
        // no source, and what is done to it (pause, seek, stop) changes what it resumes.
        bool m_WasPlaying = false;
        bool m_WasPaused = false;
        double m_SavedPosition = 0.0;
        double m_SavedTime = 0.0;
        mt::CCriticalSection m_Lock;
    };

    // The pool, or null before the first start-up with pool creation.
    static COpenALPool* Instance();

    // The first free voice opened on the file, or null when the file does not open.
    // With every voice busy the "Error" box names the limit. While OpenAL has no context
    // only a looping sound (music, an ambience) has one, held for the next device: a
    // one-shot would be over by then.
    CVoice* AcquireVoice(const char* fileName, bool looping);
    // Why the last AcquireVoice gave none: no device, every voice busy, or the file
    // (named) cannot be played.
    const std::string& GetAcquireProblem() const { return m_AcquireProblem; }
    // The last AcquireVoice gave none for a file that cannot be played, which the player
    // was told of (once per file: a box, the log and standard error). A file cut short
    // plays what it holds, and is told the same way.
    bool IsAcquireProblemTold() const { return m_AcquireProblemTold; }
    void ReleaseVoice(CVoice* voice);
    void RefillAll();
    // Takes the pool lock and every voice lock and stops what plays, remembering it;
    // ResumeAll restarts it on the new device and releases the locks.
    void SuspendAll();
    void ResumeAll();
    int CountBusyVoices() const;
    CVoice& GetVoice(int index) { return m_Voices[index]; }
    // Refill passes made so far (the streaming thread's heartbeat).
    uint64_t GetRefillPasses() const { return m_RefillPasses.load(std::memory_order_relaxed); }
    // Wakes the streaming thread and waits until a whole pass begun after this call has
    // topped every voice's queue up; false when none ended within `timeoutMs`.
    bool WaitForRefillPass(uint32_t timeoutMs);
    // CPU seconds the streaming thread has used (for the benchmark).
    double GetStreamingCpuSeconds() const { return m_StreamingCpu.load(std::memory_order_relaxed); }

    COpenALPool(const COpenALPool&) = delete;
    COpenALPool& operator=(const COpenALPool&) = delete;

private:
    std::string m_AcquireProblem;
    bool m_AcquireProblemTold = false;
    friend bool OpenALStartup(bool);
    friend void OpenALShutdown(bool);
    friend bool RenderLoopbackOutput(float*, int);

    COpenALPool();
    ~COpenALPool();
    static void StreamingThreadMain(void* pool);

    CVoice m_Voices[kVoiceCount];
    mt::CCriticalSection m_Lock;
    mt::CThread m_Thread;
    mt::CEvent m_Wake;
    mt::CEvent m_PassEnded;
    std::atomic<bool> m_StopFlag{false};
    std::atomic<uint64_t> m_RefillPassesBegun{0};
    std::atomic<uint64_t> m_RefillPasses{0};
    std::atomic<double> m_StreamingCpu{0.0};
};

using CVoice = COpenALPool::CVoice;

} // namespace kt::sound
