// Goal: decoding and converting every frame of a VP8 clip (BM_DecodeAndConvert: the
// player's stream and conversion calls) takes at most 1.15 times decoding the same
// frames alone (BM_DecodeOnly, the anchor). BM_Player is the whole player on the null
// device, whose texture keeps a copy of every frame; BM_Convert* give the conversion's
// share on one decoded picture, per path. The clip is named by KT_BENCH_CLIP
// (video-bench.sh makes a 1024 x 768 one).
#include "core/mt/ThreadPool.h"
#include "core/time/TimeSystem.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/video/WebMPool.h"
#include "graphics/video/WebMVideo.h"
#include "graphics/video/YuvConversion.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace kt;

const char* Clip()
{
    const char* clip = std::getenv("KT_BENCH_CLIP");
    return clip ? clip : "";
}

void BM_DecodeOnly(benchmark::State& state)
{
    for (auto _ : state) {
        graphics::CWebMStream stream;
        if (!stream.Open(Clip())) {
            state.SkipWithError("the clip does not open (set KT_BENCH_CLIP)");
            return;
        }
        stream.DecodeCurrent();
        while (stream.DecodeNext())
            benchmark::DoNotOptimize(stream.GetImage());
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// Argument 1: with the thread pool running, as in the game (large pictures convert in
// row bands on its workers). The frame buffer and the conversion are the player's.
void BM_DecodeAndConvert(benchmark::State& state)
{
    const bool pool = state.range(0) != 0;
    if (pool) {
        mt::CThreadPool::CreateInstance();
        mt::CThreadPool::Instance()->Start();
    }
    for (auto _ : state) {
        graphics::CWebMStream stream;
        if (!stream.Open(Clip())) {
            state.SkipWithError("the clip does not open (set KT_BENCH_CLIP)");
            return;
        }
        std::unique_ptr<uint8_t[]> frame = graphics::videopool::AllocateFrame(stream.GetWidth(), stream.GetHeight());
        if (!frame) {
            state.SkipWithError("no frame buffer");
            return;
        }
        std::memset(frame.get(), 0xFF, size_t(stream.GetWidth()) * size_t(stream.GetHeight()) * 4);
        stream.DecodeCurrent();
        while (stream.DecodeNext()) {
            if (graphics::VpxImageFits(stream.GetImage(), int(stream.GetWidth()), int(stream.GetHeight())))
                graphics::ConvertYuvToOpaqueRgba(frame.get(), stream.GetImage());
        }
        benchmark::DoNotOptimize(frame.get());
    }
    if (pool) {
        mt::CThreadPool::Instance()->Stop();
        mt::CThreadPool::DestroyInstance();
    }
}
BENCHMARK(BM_DecodeAndConvert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The player on the main thread (null device), its clock stepped from block to block.
void BM_Player(benchmark::State& state)
{
    graphics::CDirect3DDevice& device = graphics::CDirect3DDevice::Instance();
    device.SetBackend(platform::gpu::EBackend::Null);
    device.CreateOrReset(nullptr, 640, 480, false);
    double now = 0.0;
    core::CTimeSystem::Instance().SetClockSource([&now] { return now; });
    for (auto _ : state) {
        graphics::CWebMOpaqueVideo video;
        if (!video.Open(Clip())) {
            state.SkipWithError("the clip does not open (set KT_BENCH_CLIP)");
            return;
        }
        const auto& blocks = video.GetStream().GetBlocks();
        for (size_t i = 1; i < blocks.size(); ++i) {
            if (blocks[i].TimeMs <= blocks[i - 1].TimeMs)
                continue;
            now += double(blocks[i].TimeMs - blocks[i - 1].TimeMs);
            core::CTimeSystem::Instance().Update();
            video.Update();
        }
        benchmark::DoNotOptimize(video.GetFrameBuffer());
    }
    core::CTimeSystem::Instance().SetClockSource(nullptr);
}
BENCHMARK(BM_Player)->Unit(benchmark::kMillisecond);

// The players' conversion (alpha written opaque) of one decoded picture by one path.
void Convert(benchmark::State& state, graphics::EYuvPath path)
{
    graphics::CWebMStream stream;
    if (!stream.Open(Clip()) || !stream.DecodeNext() || !stream.GetImage()) {
        state.SkipWithError("the clip does not open (set KT_BENCH_CLIP)");
        return;
    }
    const vpx_image_t* image = stream.GetImage();
    std::vector<uint8_t> frame(size_t(image->d_w) * image->d_h * 4, 0xFF);
    for (auto _ : state) {
        graphics::ConvertYuvFrame(path, graphics::EYuvAlpha::Opaque, frame.data(), int(image->d_w), int(image->d_h),
                                  image->stride[VPX_PLANE_Y], image->stride[VPX_PLANE_U], image->stride[VPX_PLANE_V],
                                  image->planes[VPX_PLANE_Y], image->planes[VPX_PLANE_U], image->planes[VPX_PLANE_V],
                                  nullptr, 0);
        benchmark::DoNotOptimize(frame.data());
    }
}
void BM_ConvertScalar(benchmark::State& state) { Convert(state, graphics::EYuvPath::Scalar); }
void BM_ConvertVector128(benchmark::State& state) { Convert(state, graphics::EYuvPath::Vector128); }
void BM_ConvertVector256(benchmark::State& state) { Convert(state, graphics::EYuvPath::Vector256); }
void BM_ConvertVector512(benchmark::State& state) { Convert(state, graphics::EYuvPath::Vector512); }
BENCHMARK(BM_ConvertScalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertVector128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertVector256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertVector512)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
