#pragma once
#include "core/mt/ThreadPool.h"
#include "graphics/video/Video.h"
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

struct CWebMPlaybackState {
    bool Loop = false;
    bool Ended = false;
    int PauseCount = 0;
    uint32_t Position = 0;
    std::unique_ptr<uint8_t[]> Frame;
    int64_t NextTime = -1;
    int64_t NextDuration = 0;
    int64_t CurrentTime = -1;
    int64_t CurrentDuration = 0;
    CWebMStream Stream;
    bool Open = false;
    bool Pool = false;
    int TaskId = -1;
    std::unique_ptr<CDecodeTask> Task;
};

struct CWebMTranslucentPlaybackState {
    bool Loop = false;
    bool Ended = false;
    int PauseCount = 0;
    uint32_t Position = 0;
    std::unique_ptr<uint8_t[]> Frame;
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
    bool Open = false;
    bool Pool = false;
    int TaskId = -1;
    std::unique_ptr<CDecodeTaskTranslucent> Task;
};

// A VP8 video from a WebM file, driven by game time: each update moves the position on
// and the picture whose time range holds it is shown. With the thread pool running, the
// next picture is decoded and converted on a worker while the current one is shown.
class CWebMOpaqueVideo : public CVideo {
public:
    CWebMOpaqueVideo();
    ~CWebMOpaqueVideo() override;

    bool Open(const char* fileName);

    using CVideo::Draw;
    void Close() override;
    void Pause() override { ++m_State->PauseCount; }
    void Resume() override { --m_State->PauseCount; }
    void Seek(uint32_t positionMs) override;
    void Draw(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& colour) override;
    void Update() override;
    uint32_t GetPosition() const override { return m_State->Position; }
    uint32_t GetLength() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool loop) override { m_State->Loop = loop; }

    bool IsOpen() const { return m_State->Open; }
    bool IsEnded() const { return m_State->Ended; }
    bool IsPaused() const { return m_State->PauseCount != 0; }
    bool UsesPool() const { return m_State->Pool; }
    const uint8_t* GetFrameBuffer() const { return m_State->Frame.get(); }
    const CWebMStream& GetStream() const { return m_State->Stream; }
    // Waits for the decoding in flight, so that the frame buffer and the stream hold
    // still; the buffer may then be a frame ahead of the texture.
    void Synchronise() { CollectTask(false); }

private:
    void Advance();
    // Cancels (or just waits for) the queued task and moves the cursor past what it decoded.
    void CollectTask(bool cancel);
    void QueueTask();
    void ConvertCurrent();

    std::unique_ptr<CWebMPlaybackState> m_State;
};

// A colour video with a mask video of the same size whose luma gives the alpha channel;
// the colour video's duration rules.
class CWebMTranslucentVideo : public CVideo {
public:
    CWebMTranslucentVideo();
    ~CWebMTranslucentVideo() override;

    bool Open(const char* colourFileName, const char* alphaFileName);

    using CVideo::Draw;
    void Close() override;
    void Pause() override { ++m_State->PauseCount; }
    void Resume() override { --m_State->PauseCount; }
    void Seek(uint32_t positionMs) override;
    void Draw(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& colour) override;
    void Update() override;
    uint32_t GetPosition() const override { return m_State->Position; }
    uint32_t GetLength() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool loop) override { m_State->Loop = loop; }

    bool IsOpen() const { return m_State->Open; }
    bool IsEnded() const { return m_State->Ended; }
    bool IsPaused() const { return m_State->PauseCount != 0; }
    bool UsesPool() const { return m_State->Pool; }
    const uint8_t* GetFrameBuffer() const { return m_State->Frame.get(); }
    void Synchronise() { CollectTask(false); }

private:
    void Advance();
    // True when a task was collected.
    bool CollectTask(bool cancel);
    void PeekAndQueue();
    void ConvertCurrent();

    std::unique_ptr<CWebMTranslucentPlaybackState> m_State;
};

} // namespace kt::graphics
