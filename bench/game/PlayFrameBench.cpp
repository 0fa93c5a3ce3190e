// Goal: a frame of play (the game window's update and draw) on the demo's hall with two
// close-ups open costs at most 1.5 times the CPU time of drawing the same pictures in the
// same order straight through the renderer, and issues one draw call per texture change.
// The null device takes the draws (no driver time).
#include "bench/support/PlayFrameScene.h"
#include "graphics/Direct3DDevice.h"
#include "platform/gpu/Device.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kt;

bench::CPlayFrameScene& Scene()
{
    static auto* scene = new bench::CPlayFrameScene(KT_DATA_DIR);
    return *scene;
}

void Report(benchmark::State& state)
{
    const platform::gpu::SDeviceStats& stats = graphics::CDirect3DDevice::Instance().GetDevice()->GetStats();
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(stats.DrawCalls) / frames;
    state.counters["texture_changes"] = static_cast<double>(stats.TextureChanges) / frames;
}

void BM_PlayFrame(benchmark::State& state)
{
    bench::CPlayFrameScene& scene = Scene();
    graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
    for (auto _ : state) {
        scene.Update();
        scene.DrawFrame();
    }
    Report(state);
    state.counters["closeups"] = scene.window->GetSceneStack().GetMinisceneCount();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameAnchor(benchmark::State& state)
{
    bench::CPlayFrameScene& scene = Scene();
    graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
    for (auto _ : state)
        scene.DrawAnchor();
    Report(state);
}
BENCHMARK(BM_PlayFrameAnchor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
