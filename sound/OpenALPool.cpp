#include "sound/OpenALPool.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/diag/UnreadableFiles.h"
#include "core/time/TickCount.h"
#include "platform/audio/DesktopOutput.h"
#include "platform/thread/ThreadCpuTime.h"
#include "sound/DeviceChangeNotifier.h"
#include "sound/OggVorbisStream.h"
#include "sound/OpenALLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

namespace kt::sound {
namespace {

// The name the error messages give this unit.
const char* const kSourceName = ".\\sound\\openalpool";

std::atomic<ALCdevice*> g_Device{nullptr};
std::atomic<ALCcontext*> g_Context{nullptr};
std::atomic<COpenALPool*> g_Pool{nullptr};
// Above 0: the output opens on the loopback device at this rate (tests).
std::atomic<int> g_LoopbackRate{0};
std::atomic<bool> g_OnLoopback{false};
// A rebuild lost the device and found none to replace it.
std::atomic<bool> g_LossToTell{false};
// The last opening of the output worked; a rebuild under way leaves it as it was.
std::atomic<bool> g_OutputAvailable{false};
// One rebuild at a time: two takers of a device that came back would open it twice.
std::mutex g_RebuildLock;

#define KT_CHECK_AL() CheckAlError(kSourceName, __LINE__)
#define KT_CHECK_ALC() CheckAlcError(kSourceName, __LINE__)

bool HasDevice()
{
    return g_Context.load(std::memory_order_acquire) != nullptr;
}

// The warning is shown even while boxes are suppressed.
void ShowStartWarning()
{
    const bool suppressed = core::AreMessageBoxesSuppressed();
    core::SetMessageBoxesSuppressed(false);
    core::ShowMessageBox("Warning", "Cannot initialize audio subsystem.");
    core::SetMessageBoxesSuppressed(suppressed);
}

// The loopback device, with the attributes its context must be made with; null when
// the library lacks the extension.
ALCdevice* OpenLoopbackDevice(int rate, ALCint (&attributes)[7])
{
    if (!OpenAL().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        core::CLog::Instance().Print("sound", core::LogError, "the sound library has no loopback device");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(OpenAL().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    const ALCint wanted[7] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, rate, 0};
    std::copy(std::begin(wanted), std::end(wanted), std::begin(attributes));
    return device;
}

// An opened output device, not yet in use.
struct SOutput {
    ALCdevice* Device = nullptr;
    int LoopbackRate = 0;
    ALCint Attributes[7] = {};
};

// Opens the default device (or the loopback device tests ask for). Without a sound card
// the library and its back-ends would print a screenful of probe errors at each try:
// they are kept quiet at their source, and the player sees only our own message.
SOutput OpenOutput()
{
    platform::QuietSoundLibraries();
    SOutput output;
    if (!IsOpenALLoaded())
        return output;
    output.LoopbackRate = g_LoopbackRate.load();
    output.Device = output.LoopbackRate > 0 ? OpenLoopbackDevice(output.LoopbackRate, output.Attributes)
                                            : OpenAL().alcOpenDevice(nullptr);
    return output;
}

// Makes a context current on the opened device; false, with the device closed, when
// none can be made.
bool StartOutput(const SOutput& output)
{
    g_Device = output.Device;
    ALCcontext* context = OpenAL().alcCreateContext(output.Device, output.LoopbackRate > 0 ? output.Attributes : nullptr);
    if (!KT_CHECK_ALC() || !context) {
        if (context)
            OpenAL().alcDestroyContext(context);
        OpenAL().alcCloseDevice(output.Device);
        g_Device = nullptr;
        return false;
    }
    OpenAL().alcMakeContextCurrent(context);
    KT_CHECK_ALC();
    g_OnLoopback = output.LoopbackRate > 0;
    g_Context = context;
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    OpenAL().alListenerfv(AL_POSITION, zero);
    KT_CHECK_AL();
    OpenAL().alListenerfv(AL_VELOCITY, zero);
    KT_CHECK_AL();
    OpenAL().alListenerfv(AL_ORIENTATION, orientation);
    KT_CHECK_AL();
    return true;
}

// Opens the default device and makes a context current on it.
bool StartDevice(bool showWarning)
{
    const SOutput output = OpenOutput();
    if (!output.Device) {
        core::CLog::Instance().Print("sound", core::LogWarning, "no audio output device could be opened");
        if (showWarning)
            ShowStartWarning();
        g_OutputAvailable = false;
        return false;
    }
    g_OutputAvailable = StartOutput(output);
    return g_OutputAvailable;
}

// Moves every voice onto whatever `start` opens, resuming what was playing; without a
// device, what was playing waits for the next one.
template <typename Start>
bool MoveVoices(Start start)
{
    COpenALPool* pool = g_Pool.load();
    if (pool)
        pool->SuspendAll();
    const bool started = start();
    if (pool)
        pool->ResumeAll();
    return started;
}

// With no device open: one that opens now (the server back, a card plugged in) is taken
// up. Trying is quiet, as it is made every second.
void TakeUpOutput()
{
    SOutput output = OpenOutput();
    // OpenAL Soft chose its back-ends when it started: a sound server that answers now
    // may not have then (the game started before it). Nothing of the library is in use
    // while no device is open, so it starts afresh and looks again.
    if (!output.Device && output.LoopbackRate == 0 && DeviceChangeNotifier::Instance().IsServerAnswering()) {
        core::CLog::Instance().Print("sound", core::LogInfo, "a sound server answers: the sound library starts afresh");
        if (ReloadOpenAL())
            output = OpenOutput();
    }
    if (!output.Device)
        return;
    core::CLog::Instance().Print("sound", core::LogInfo, "an audio output device can be opened again, starting audio");
    g_OutputAvailable = MoveVoices([&output] { return StartOutput(output); });
}

} // namespace

// ---------------------------------------------------------------------------------------
// Device

bool CheckAlcError(const char* sourceName, int line)
{
    const ALCenum error = OpenAL().alcGetError(g_Device.load());
    if (error == ALC_NO_ERROR)
        return true;
    const ALCchar* text = OpenAL().alcGetString(g_Device.load(), error);
    core::ShowMessageBoxFormat("OpenAL ALC error", "%s\nFile %s, line %i.", text ? text : "", sourceName, line);
    return false;
}

bool CheckAlError(const char* sourceName, int line)
{
    const ALenum error = OpenAL().alGetError();
    if (error == AL_NO_ERROR)
        return true;
    const ALchar* text = OpenAL().alGetString(error);
    core::ShowMessageBoxFormat("OpenAL error", "%s\nFile %s, line %i.", text ? text : "", sourceName, line);
    return false;
}

bool OpenALStartup(bool createPool)
{
    const bool started = StartDevice(true);
    if (createPool && !g_Pool.load()) {
        g_Pool = new COpenALPool();
        DeviceChangeNotifier& notifier = DeviceChangeNotifier::Instance();
        notifier.SetCallback(OnDefaultDeviceChanged);
        notifier.Start();
    }
    return started;
}

void OpenALShutdown(bool destroyPool)
{
    if (destroyPool) {
        DeviceChangeNotifier::Instance().Stop();
        delete g_Pool.exchange(nullptr);
        g_LossToTell = false;
        g_OutputAvailable = false;
    }
    g_OnLoopback = false;
    if (ALCcontext* context = g_Context.exchange(nullptr)) {
        OpenAL().alcMakeContextCurrent(nullptr);
        OpenAL().alcDestroyContext(context);
    }
    // Closed, not forgotten: an open device keeps a mixer running.
    if (ALCdevice* device = g_Device.exchange(nullptr))
        OpenAL().alcCloseDevice(device);
}

void OnDefaultDeviceChanged()
{
    std::lock_guard<std::mutex> rebuilding(g_RebuildLock);
    if (!HasDevice()) {
        TakeUpOutput();
        return;
    }
    core::CLog::Instance().Print("sound", core::LogInfo, "default audio device changed, restarting audio");
    const bool started = MoveVoices([] {
        OpenALShutdown(false);
        return StartDevice(false);
    });
    // Told on the main thread: a box waiting for a click must hold neither the voices nor
    // the watch, which takes up the next device meanwhile.
    if (!started)
        g_LossToTell = true;
}

bool TakeDeviceLoss()
{
    // A loss over by now (the output came back while the game was not looking) is not
    // told: the sound already plays.
    return g_LossToTell.exchange(false) && !g_OutputAvailable.load();
}

bool IsOpenALReady()
{
    return HasDevice();
}

bool IsAudioOutputAvailable()
{
    return g_OutputAvailable.load();
}

bool IsOpenALDeviceConnected()
{
    ALCdevice* device = g_Device.load();
    if (!device || !OpenAL().alcIsExtensionPresent(device, "ALC_EXT_disconnect"))
        return true;
    ALCint connected = ALC_TRUE;
    OpenAL().alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

void SetLoopbackOutputRate(int rate)
{
    g_LoopbackRate = rate > 0 ? rate : 0;
}

bool RenderLoopbackOutput(float* samples, int frames)
{
    // A rebuild holds the pool lock from the moment it stops the voices until they play
    // on the new device.
    COpenALPool* pool = g_Pool.load();
    if (pool)
        pool->m_Lock.Lock();
    const auto render = g_OnLoopback.load() ? reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
                                                  OpenAL().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"))
                                            : nullptr;
    const bool rendered = render && frames >= 0;
    if (rendered)
        render(g_Device.load(), samples, frames);
    if (pool)
        pool->m_Lock.Unlock();
    return rendered;
}

// ---------------------------------------------------------------------------------------
// Voice

COpenALPool::CVoice::CVoice() : m_Stream(std::make_unique<COggVorbisStream>(kBufferBytes))
{
    GenerateNames();
}

COpenALPool::CVoice::~CVoice()
{
    m_Stream->Close();
    DeleteNames();
}

void COpenALPool::CVoice::GenerateNames()
{
    if (!HasDevice() || m_HasNames)
        return;
    OpenAL().alGenSources(1, &m_Source);
    const bool sourceMade = KT_CHECK_AL();
    OpenAL().alGenBuffers(kBufferCount, m_Buffers);
    const bool buffersMade = KT_CHECK_AL();
    m_HasNames = sourceMade && buffersMade;
    if (m_HasNames) {
        OpenAL().alSourcef(m_Source, AL_GAIN, m_Gain);
        KT_CHECK_AL();
    }
}

void COpenALPool::CVoice::DeleteNames()
{
    if (!m_HasNames)
        return;
    m_HasNames = false;
    if (!HasDevice())
        return;
    OpenAL().alDeleteSources(1, &m_Source);
    KT_CHECK_AL();
    OpenAL().alDeleteBuffers(kBufferCount, m_Buffers);
    KT_CHECK_AL();
    m_Source = 0;
}

bool COpenALPool::CVoice::Open(const char* fileName)
{
    mt::CScopedLock lock(m_Lock);
    m_Stream->Close();
    const bool opened = m_Stream->Open(fileName);
    m_PlayedTime = 0.0;
    m_WasPlaying = false;
    m_Busy.store(opened, std::memory_order_release);
    return opened;
}

std::string COpenALPool::CVoice::GetOpenProblem()
{
    mt::CScopedLock lock(m_Lock);
    return m_Stream->GetOpenProblem();
}

void COpenALPool::CVoice::Release()
{
    mt::CScopedLock lock(m_Lock);
    if (!m_Busy.load())
        return;
    Stop();
    m_Stream->Close();
    m_PlayedTime = 0.0;
    m_Busy.store(false, std::memory_order_release);
}

int COpenALPool::CVoice::ReadPcm(void* buffer, int bytes)
{
    if (!m_Stream->IsOpen() || (!IsLooping() && m_Stream->IsEnd()))
        return 0;
    int read = m_Stream->Read(buffer, bytes);
    if (read == 0 && IsLooping() && m_Stream->IsEnd()) {
        if (!m_Stream->Rewind())
            return 0;
        read = m_Stream->Read(buffer, bytes);
    }
    return read;
}

bool COpenALPool::CVoice::QueueMore(int limit)
{
    const ALenum format = m_Stream->IsStereo() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alignas(4) uint8_t pcm[kBufferBytes];
    for (int added = 0; added < limit && m_Queued < kBufferCount; ++added) {
        const int bytes = ReadPcm(pcm, kBufferBytes);
        if (bytes <= 0)
            return !IsLooping(); // a one-shot's end is coming; a loop that cannot read ends
        ALuint buffer = m_Buffers[(m_Current + m_Queued) % kBufferCount];
        OpenAL().alBufferData(buffer, format, pcm, bytes, m_Stream->GetSampleRate());
        KT_CHECK_AL();
        OpenAL().alSourceQueueBuffers(m_Source, 1, &buffer);
        KT_CHECK_AL();
        ++m_Queued;
    }
    return true;
}

void COpenALPool::CVoice::Start()
{
    mt::CScopedLock lock(m_Lock);
    if (!HasDevice() && IsLooping() && IsOpen()) {
        // A device being taken up waits for this lock: it then starts the voice.
        m_WasPlaying = true;
        m_WasPaused = false;
        m_SavedPosition = 0.0;
        m_SavedTime = core::GetMonotonicMilliseconds();
        return;
    }
    if (!HasDevice() || !m_HasNames || m_State != EState::Stopped)
        return;
    m_Current = 0;
    m_Queued = 0;
    QueueMore(kStartBuffers);
    if (m_Queued == 0) {
        m_Current = -1;
        return;
    }
    OpenAL().alSourcePlay(m_Source);
    KT_CHECK_AL();
    m_State = EState::Playing;
}

void COpenALPool::CVoice::Refill()
{
    mt::CScopedLock lock(m_Lock);
    if (!HasDevice() || !m_HasNames || m_Current == -1)
        return;
    ALint processed = 0;
    OpenAL().alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    KT_CHECK_AL();
    const double bytesPerSecond = (m_Stream->IsStereo() ? 4.0 : 2.0) * m_Stream->GetSampleRate();
    for (ALint i = 0; i < processed && m_Queued > 0; ++i) {
        ALuint buffer = m_Buffers[m_Current];
        ALint size = 0;
        OpenAL().alGetBufferi(buffer, AL_SIZE, &size);
        KT_CHECK_AL();
        if (bytesPerSecond > 0.0)
            m_PlayedTime += size / bytesPerSecond;
        OpenAL().alSourceUnqueueBuffers(m_Source, 1, &buffer);
        KT_CHECK_AL();
        m_Current = (m_Current + 1) % kBufferCount;
        --m_Queued;
    }
    const int before = m_Queued;
    if (!QueueMore(kBufferCount)) {
        // A looping stream that cannot be read any more: its instance ends it.
        m_State = EState::Stopped;
        return;
    }
    if (m_Queued > before && m_State == EState::Playing) {
        ALint state = 0;
        OpenAL().alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        KT_CHECK_AL();
        if (state == AL_STOPPED) {
            // Ran dry while data was still coming.
            OpenAL().alSourcePlay(m_Source);
            KT_CHECK_AL();
        }
    }
}

void COpenALPool::CVoice::Stop()
{
    mt::CScopedLock lock(m_Lock);
    if (!HasDevice() || !m_HasNames) {
        m_WasPlaying = false; // not to come back with the next device
        return;
    }
    m_State = EState::Stopped;
    OpenAL().alSourceStop(m_Source);
    KT_CHECK_AL();
    // After a stop every queued buffer counts as processed; they leave in ring order.
    ALint processed = 0;
    OpenAL().alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    KT_CHECK_AL();
    for (int i = 0; i < processed && m_Current != -1 && m_Queued > 0; ++i) {
        ALuint buffer = m_Buffers[m_Current];
        OpenAL().alSourceUnqueueBuffers(m_Source, 1, &buffer);
        KT_CHECK_AL();
        m_Current = (m_Current + 1) % kBufferCount;
        --m_Queued;
    }
    m_Current = -1;
    m_Queued = 0;
    m_PlayedTime = 0.0;
}

void COpenALPool::CVoice::Seek(double seconds)
{
    mt::CScopedLock lock(m_Lock);
    if (m_WasPlaying) {
        m_SavedPosition = seconds;
        m_SavedTime = core::GetMonotonicMilliseconds();
        return;
    }
    Stop();
    if (m_Stream->Seek(seconds)) {
        m_PlayedTime = seconds;
    } else {
        m_PlayedTime = 0.0;
        m_Stream->Rewind();
    }
    Start();
}

void COpenALPool::CVoice::Pause()
{
    mt::CScopedLock lock(m_Lock);
    if (m_WasPlaying && !m_WasPaused) {
        const double now = core::GetMonotonicMilliseconds();
        m_SavedPosition = GetHeldPosition(now);
        m_SavedTime = now;
        m_WasPaused = true;
        return;
    }
    if (!HasDevice() || !m_HasNames || m_State != EState::Playing)
        return;
    OpenAL().alSourcePause(m_Source);
    KT_CHECK_AL();
    m_State = EState::Paused;
}

void COpenALPool::CVoice::Resume()
{
    mt::CScopedLock lock(m_Lock);
    if (m_WasPlaying && m_WasPaused) {
        m_SavedTime = core::GetMonotonicMilliseconds();
        m_WasPaused = false;
        return;
    }
    if (!HasDevice() || !m_HasNames || m_State != EState::Paused)
        return;
    OpenAL().alSourcePlay(m_Source);
    KT_CHECK_AL();
    m_State = EState::Playing;
}

bool COpenALPool::CVoice::IsStopped()
{
    mt::CScopedLock lock(m_Lock);
    return HasDevice() && m_State == EState::Stopped;
}

void COpenALPool::CVoice::CheckStopped()
{
    if (IsLooping())
        return;
    mt::CScopedLock lock(m_Lock);
    if (!HasDevice() || !m_HasNames)
        return;
    ALint state = 0;
    OpenAL().alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    KT_CHECK_AL();
    if (state == AL_STOPPED && m_Stream->IsEnd())
        m_State = EState::Stopped;
}

// Locked, unlike the original design: a device rebuild deletes and remakes sources.
void COpenALPool::CVoice::SetGain(float gain)
{
    mt::CScopedLock lock(m_Lock);
    m_Gain = gain;
    if (!HasDevice() || !m_HasNames)
        return;
    OpenAL().alSourcef(m_Source, AL_GAIN, gain);
    KT_CHECK_AL();
}

double COpenALPool::CVoice::GetHeldPosition(double now) const
{
    return m_SavedPosition + (m_WasPaused ? 0.0 : (now - m_SavedTime) / 1000.0);
}

double COpenALPool::CVoice::GetPositionLocked()
{
    if (m_WasPlaying)
        return GetHeldPosition(core::GetMonotonicMilliseconds());
    if (!HasDevice() || !m_HasNames)
        return 0.0;
    ALfloat offset = 0.0f;
    OpenAL().alGetSourcef(m_Source, AL_SEC_OFFSET, &offset);
    if (OpenAL().alGetError() != AL_NO_ERROR)
        offset = 0.0f;
    return offset + m_PlayedTime;
}

double COpenALPool::CVoice::GetPosition()
{
    mt::CScopedLock lock(m_Lock);
    return GetPositionLocked();
}

double COpenALPool::CVoice::GetLength()
{
    mt::CScopedLock lock(m_Lock);
    return m_Stream->GetLength();
}

COpenALPool::CVoice::EState COpenALPool::CVoice::GetState()
{
    mt::CScopedLock lock(m_Lock);
    return m_State;
}

unsigned COpenALPool::CVoice::GetSource()
{
    mt::CScopedLock lock(m_Lock);
    return m_HasNames ? m_Source : 0;
}

// ---------------------------------------------------------------------------------------
// Pool

COpenALPool* COpenALPool::Instance()
{
    return g_Pool.load();
}

COpenALPool::COpenALPool()
{
    if (!m_Thread.Start(StreamingThreadMain, this))
        core::CLog::Instance().Print("sound", core::LogError, "the sound streaming thread could not be started");
}

COpenALPool::~COpenALPool()
{
    // The thread leaves its pass before any voice goes.
    m_StopFlag = true;
    m_Wake.Set();
    m_Thread.Join();
    for (CVoice& voice : m_Voices)
        voice.Stop();
}

void COpenALPool::StreamingThreadMain(void* argument)
{
    COpenALPool& pool = *static_cast<COpenALPool*>(argument);
    while (!pool.m_StopFlag.load()) {
        pool.RefillAll();
        pool.m_PassEnded.Set();
        pool.m_StreamingCpu.store(platform::GetCurrentThreadCpuSeconds(), std::memory_order_relaxed);
        pool.m_Wake.Wait(kRefillInterval);
    }
}

bool COpenALPool::WaitForRefillPass(uint32_t timeoutMs)
{
    // Passes run one after another: the first to begin after this point has ended once
    // the count of ended passes reaches it.
    const uint64_t wanted = m_RefillPassesBegun.load() + 1;
    m_Wake.Set();
    const double deadline = core::GetMonotonicMilliseconds() + timeoutMs;
    while (m_RefillPasses.load() < wanted) {
        const double left = deadline - core::GetMonotonicMilliseconds();
        if (left <= 0.0)
            return false;
        m_PassEnded.Wait(static_cast<uint32_t>(std::ceil(left)));
    }
    return true;
}

COpenALPool::CVoice* COpenALPool::AcquireVoice(const char* fileName, bool looping)
{
    m_AcquireProblem.clear();
    m_AcquireProblemTold = false;
    if (!HasDevice() && !looping) {
        m_AcquireProblem = "there is no sound device";
        return nullptr;
    }
    for (CVoice& voice : m_Voices) {
        if (voice.IsOpen())
            continue;
        const bool opened = voice.Open(fileName);
        const std::string problem = voice.GetOpenProblem();
        // Outside the voice's lock: the box may wait for the player.
        if (!problem.empty())
            core::TellUnreadableFile(fileName ? fileName : "", std::string(opened ? "A sound cannot be played whole: "
                                                                                 : "A sound cannot be played: ") +
                                                                   problem + ".");
        if (opened && !HasDevice())
            core::CLog::Instance().Print("sound", core::LogInfo, "%s waits for an audio output device", fileName);
        if (opened)
            return &voice;
        m_AcquireProblem = problem;
        m_AcquireProblemTold = !problem.empty();
        return nullptr;
    }
    m_AcquireProblem = "every voice is playing";
    core::ShowMessageBoxFormat("Error", "Total number of concurrently playing sounds exceeded allowed maximum (%i).",
                               kVoiceCount);
    return nullptr;
}

void COpenALPool::ReleaseVoice(CVoice* voice)
{
    if (voice)
        voice->Release();
}

void COpenALPool::RefillAll()
{
    mt::CScopedLock lock(m_Lock);
    m_RefillPassesBegun.fetch_add(1);
    // A lost device stops its sources; refilling them would only spin until the watch
    // rebuilds OpenAL.
    if (IsOpenALDeviceConnected()) {
        for (CVoice& voice : m_Voices) {
            if (voice.IsOpen())
                voice.Refill();
        }
    }
    m_RefillPasses.fetch_add(1, std::memory_order_relaxed);
}

void COpenALPool::SuspendAll()
{
    m_Lock.Lock();
    const double now = core::GetMonotonicMilliseconds();
    for (CVoice& voice : m_Voices) {
        voice.m_Lock.Lock();
        // Without a device the voices still hold what they played when it went.
        if (HasDevice() && voice.m_HasNames && voice.m_State != CVoice::EState::Stopped) {
            // The source's own offset counts too, or the music resumes up to a ring of
            // buffers early; a looping voice restarts inside the file.
            double position = voice.GetPositionLocked();
            const double length = voice.m_Stream->GetLength();
            if (voice.IsLooping() && length > 0.0)
                position = std::fmod(position, length);
            voice.m_WasPaused = voice.m_State == CVoice::EState::Paused;
            voice.m_SavedPosition = position;
            voice.m_SavedTime = now;
            voice.Stop();
            voice.m_WasPlaying = true;
        }
        voice.DeleteNames();
    }
}

void COpenALPool::ResumeAll()
{
    const double now = core::GetMonotonicMilliseconds();
    for (CVoice& voice : m_Voices) {
        voice.GenerateNames();
        if (!HasDevice()) {
            voice.m_Lock.Unlock();
            continue; // held for the next device
        }
        if (voice.m_WasPlaying && voice.m_HasNames) {
            double target = voice.GetHeldPosition(now);
            voice.m_WasPlaying = false;
            const double length = voice.m_Stream->GetLength();
            if (voice.IsLooping() && length > 0.0)
                target = std::fmod(target, length);
            if (voice.IsLooping() || length <= 0.0 || target < length) {
                voice.Seek(target);
                if (voice.m_WasPaused)
                    voice.Pause();
            }
            // A one-shot voice that would have ended meanwhile stays stopped.
        }
        voice.m_WasPlaying = false;
        voice.m_WasPaused = false;
        voice.m_Lock.Unlock();
    }
    m_Lock.Unlock();
}

int COpenALPool::CountBusyVoices() const
{
    int busy = 0;
    for (const CVoice& voice : m_Voices)
        busy += voice.IsOpen() ? 1 : 0;
    return busy;
}

} // namespace kt::sound
