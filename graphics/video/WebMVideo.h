#pragma once
#include "core/mt/ThreadPool.h"
#include "graphics/video/PlaybackVideo.h"
#include "graphics/video/WebMPool.h"
#include "graphics/video/WebMStream.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {

struct CWebMPlaybackState;
struct CWebMTranslucentPlaybackState;

// Decodes and converts the next shown picture of an opaque player on a pool worker.
class CDecodeTask final : public mt::CThreadPool::CTask {
public:
    explicit CDecodeTask(CWebMPlaybackState& state) : m_State(state) {}
    bool Run(mt::CThreadPool::WorkerContext* context) override;

    int Decoded = 0;        // blocks the last run decoded
    bool Converted = false; // the last run converted its picture
private:
    CWebMPlaybackState& m_State;
};

// The same for a translucent player, for the colour stream, the alpha stream or both.
class CDecodeTaskTranslucent final : public mt::CThreadPool::CTask {
public:
    enum EMode : int { Both = 0, ColourOnly = 1, AlphaOnly = 2 };

    explicit CDecodeTaskTranslucent(CWebMTranslucentPlaybackState& state) : m_State(state) {}
    bool Run(mt::CThreadPool::WorkerContext* context) override;

    int ColourDecoded = 0;
    int AlphaDecoded = 0;
    int Mode = Both;
    bool Converted = false;

private:
    CWebMTranslucentPlaybackState& m_State;
};

struct CWebMPlaybackState : CVideoPlayback {
    bool Ended = false;
    int64_t NextTime = -1;
    int64_t NextDuration = 0;
    int64_t CurrentTime = -1;
    int64_t CurrentDuration = 0;
    CWebMStream Stream;
    bool Pool = false;
    int TaskId = -1;
    std::unique_ptr<CDecodeTask> Task;
};

struct CWebMTranslucentPlaybackState : CVideoPlayback {
    bool Ended = false;
    int64_t NextColourTime = -1;
    int64_t NextAlphaTime = -1;
    int64_t NextColourDuration = 0;
    int64_t NextAlphaDuration = 0;
    int64_t CurrentColourTime = -1;
    int64_t CurrentAlphaTime = -1;
    int64_t CurrentColourDuration = 0;
    int64_t CurrentAlphaDuration = 0;
    CWebMStream Colour;
    CWebMStream Alpha;
    bool Pool = false;
    int TaskId = -1;
    std::unique_ptr<CDecodeTaskTranslucent> Task;
};

// What both WebM players do alike around their decode task: it is made when the pool
// runs, and waited for before the record goes (the player has closed by then); an update
// that moves the clock advances the picture.
template <class TState, class TTask>
class CWebMVideo : public CPlaybackVideo<TState> {
public:
    void Update() override
    {
        if (this->m_State->Open && this->MoveClock())
            Advance();
    }

    bool IsEnded() const { return this->m_State->Ended; }
    bool UsesPool() const { return this->m_State->Pool; }

protected:
    CWebMVideo()
    {
        if (videopool::RunningPool()) {
            this->m_State->Task = std::make_unique<TTask>(*this->m_State);
            this->m_State->Pool = true;
        }
    }
    ~CWebMVideo() override { videopool::Finish(this->m_State->TaskId, true); }

    virtual void Advance() = 0;

    // The one rule for the end: at the end time or past it a looping player's position
    // wraps round by the duration (true), and any other player ends (false). Before the
    // end, true.
    bool WrapAtEnd()
    {
        TState& s = *this->m_State;
        if (int64_t(s.Position) < s.Duration)
            return true;
        if (!s.Loop || s.Duration <= 0) {
            s.Ended = true;
            return false;
        }
        s.Position = uint32_t(int64_t(s.Position) % s.Duration);
        return true;
    }
};

// A VP8 video from a WebM file, driven by game time: each update moves the position on
// and the picture whose time range holds it is shown. With the thread pool running, the
// next picture is decoded and converted on a worker while the current one is shown.
class CWebMOpaqueVideo : public CWebMVideo<CWebMPlaybackState, CDecodeTask> {
public:
    CWebMOpaqueVideo() = default;
    ~CWebMOpaqueVideo() override;

    bool Open(const char* fileName);

    void Close() override;
    void Seek(uint32_t positionMs) override;
    const CWebMStream& GetStream() const { return m_State->Stream; }
    // Waits for the decoding in flight, so that the frame buffer and the stream hold
    // still; the buffer may then be a frame ahead of the texture.
    void Synchronise() { CollectTask(false); }

private:
    void Advance() override;
    // Cancels (or just waits for) the queued task and moves the cursor past what it decoded.
    void CollectTask(bool cancel);
    void QueueTask();
    void ConvertCurrent();
};

// A colour video with a mask video of the same size whose luma gives the alpha channel;
// the colour video's duration rules.
class CWebMTranslucentVideo : public CWebMVideo<CWebMTranslucentPlaybackState, CDecodeTaskTranslucent> {
public:
    CWebMTranslucentVideo() = default;
    ~CWebMTranslucentVideo() override;

    bool Open(const char* colourFileName, const char* alphaFileName);

    void Close() override;
    void Seek(uint32_t positionMs) override;
    void Synchronise() { CollectTask(false); }

private:
    void Advance() override;
    // True when a task was collected.
    bool CollectTask(bool cancel);
    void PeekAndQueue();
    void ConvertCurrent();
    int64_t StreamTarget(const CWebMStream& stream) const;
    // True when the stream's picture changed.
    bool MoveStream(CWebMStream& stream, int64_t nextTime, int64_t nextDuration);
};

} // namespace kt::graphics
