#include "core/mt/ThreadPool.h"
#include "core/time/TimeSystem.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/video/WebMPool.h"
#include "graphics/video/WebMVideo.h"
#include "graphics/video/YuvConversion.h"
#include "platform/gpu/GlBareTexture.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Measures of the WebM player on one VP8 file, printed as "name=value" lines:
//   decode <file>  every frame decoded and converted on this thread with the player's
//                  own stream, frame buffer and conversion, in seconds from the open
//                  (wall time, and this thread's processor time for a busy machine):
//                  set against vpxdec --noblit, which decodes and does nothing more
//                  (the player's texture upload is the next measure's, and this
//                  program's start, the engine's libraries, is not decoding);
//   upload <file>  main-thread time per shown frame with decoding on the thread pool,
//                  and a bare glTexSubImage2D of the same frame (needs a display);
//   ticks <file>   600 frames of a 60 Hz loop in real time while the video plays: the
//                  ticks missed (needs a display).
namespace {

using namespace kt;
using Clock = std::chrono::steady_clock;

double g_Now = 0.0;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void DriveClock()
{
    core::CTimeSystem::Instance().SetClockSource([] { return g_Now; });
    core::CTimeSystem::Instance().Update();
}

// Frame intervals of the file, from its block times.
std::vector<double> Intervals(const graphics::CWebMOpaqueVideo& video)
{
    const auto& blocks = video.GetStream().GetBlocks();
    std::vector<double> steps;
    for (size_t i = 1; i < blocks.size(); ++i)
        if (blocks[i].TimeMs > blocks[i - 1].TimeMs)
            steps.push_back(double(blocks[i].TimeMs - blocks[i - 1].TimeMs));
    return steps;
}

bool OpenDevice(platform::CWindow& window, platform::gpu::EBackend backend)
{
    graphics::CDirect3DDevice& device = graphics::CDirect3DDevice::Instance();
    device.SetBackend(backend);
    if (backend == platform::gpu::EBackend::OpenGl) {
        std::string error;
        if (!window.Create("video bench", 640, 480, false, error)) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return false;
        }
    }
    return device.CreateOrReset(window.IsOpen() ? &window : nullptr, 640, 480, false);
}

// The calling thread's processor time in seconds: on a busy machine the wall time
// also counts the waits for a core.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int Decode(const char* file)
{
    const double startCpu = ThreadSeconds();
    const auto start = Clock::now();
    graphics::CWebMStream stream;
    if (!stream.Open(file))
        return 1;
    std::unique_ptr<uint8_t[]> frame = graphics::videopool::AllocateFrame(stream.GetWidth(), stream.GetHeight());
    if (!frame)
        return 1;
    std::memset(frame.get(), 0xFF, size_t(stream.GetWidth()) * size_t(stream.GetHeight()) * 4);
    int frames = 0;
    while (stream.DecodeNext()) {
        if (graphics::VpxImageFits(stream.GetImage(), int(stream.GetWidth()), int(stream.GetHeight())))
            graphics::ConvertYuvToOpaqueRgba(frame.get(), stream.GetImage());
        ++frames;
    }
    std::printf("decode_seconds=%.4f\ndecode_cpu_seconds=%.4f\nframes=%d\n", Seconds(start), ThreadSeconds() - startCpu,
                frames);
    return 0;
}

int Upload(const char* file)
{
    platform::CWindow window;
    if (!OpenDevice(window, platform::gpu::EBackend::OpenGl))
        return 1;
    mt::CThreadPool::CreateInstance();
    mt::CThreadPool::Instance()->Start();
    DriveClock();
    double ours = 0.0;
    double bare = 0.0;
    int frames = 0;
    {
        graphics::CWebMOpaqueVideo video;
        if (!video.Open(file))
            return 1;
        const std::vector<double> steps = Intervals(video);
        for (size_t i = 0; i < steps.size() && i < 240; ++i) {
            // The rest of a frame's work: the decoder on the pool has its time.
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            g_Now += steps[i];
            core::CTimeSystem::Instance().Update();
            const auto start = Clock::now();
            video.Update();
            ours += Seconds(start);
            platform::gpu::CBareGlTexture::Finish();
            ++frames;
        }
        video.Synchronise();
        // Copies enough to outgrow the processor's caches, as the frames a worker has
        // just written are: the anchor reads memory as cold as the player's.
        const size_t bytes = size_t(video.GetWidth()) * video.GetHeight() * 4;
        std::vector<std::vector<uint8_t>> copies(8, std::vector<uint8_t>(video.GetFrameBuffer(),
                                                                        video.GetFrameBuffer() + bytes));
        platform::gpu::CBareGlTexture texture(video.GetWidth(), video.GetHeight());
        for (int i = 0; i < frames; ++i) {
            std::vector<uint8_t>& copy = copies[size_t(i) % copies.size()];
            copy[size_t(i) % bytes] ^= 1; // a frame that differs, as a video's would
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto start = Clock::now();
            texture.Upload(copy.data());
            bare += Seconds(start);
            platform::gpu::CBareGlTexture::Finish();
        }
    }
    mt::CThreadPool::Instance()->Stop();
    std::printf("frames=%d\nplayer_ms_per_frame=%.4f\nbare_upload_ms_per_frame=%.4f\nratio=%.3f\n", frames,
                1000.0 * ours / frames, 1000.0 * bare / frames, ours / bare);
    return 0;
}

int Ticks(const char* file)
{
    platform::CWindow window;
    if (!OpenDevice(window, platform::gpu::EBackend::OpenGl))
        return 1;
    mt::CThreadPool::CreateInstance();
    mt::CThreadPool::Instance()->Start();
    core::CTimeSystem::Instance().SetClockSource(nullptr);
    int missed = 0;
    double worst = 0.0;
    {
        graphics::CWebMOpaqueVideo video;
        if (!video.Open(file))
            return 1;
        video.SetLoop(true);
        const auto tick = std::chrono::microseconds(16667);
        auto next = Clock::now() + tick;
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = Clock::now();
            core::CTimeSystem::Instance().Update();
            video.Update();
            platform::gpu::CBareGlTexture::Finish();
            worst = std::max(worst, Seconds(start));
            if (Clock::now() > next) {
                ++missed;
                next = Clock::now() + tick;
            } else {
                std::this_thread::sleep_until(next);
                next += tick;
            }
        }
    }
    mt::CThreadPool::Instance()->Stop();
    std::printf("ticks=600\nticks_missed=%d\nworst_frame_ms=%.3f\n", missed, worst * 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s decode|upload|ticks <file.webm>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "decode")
        return Decode(argv[2]);
    if (mode == "upload")
        return Upload(argv[2]);
    if (mode == "ticks")
        return Ticks(argv[2]);
    std::fprintf(stderr, "unknown measure: %s\n", argv[1]);
    return 2;
}
