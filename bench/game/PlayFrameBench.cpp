// Goal: a frame of play (the game window's update and draw) on the demo's busiest
// location with two close-ups open costs at most 1.5 times the CPU time of drawing the
// same pictures straight through the renderer, and issues one draw call per texture
// change. The demo has one close-up (the desk): it is opened twice, so both views draw
// it. The null device takes the draws (no driver time).
#include "bench/support/DemoRenderer.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/time/TimeSystem.h"
#include "game/play/GameWindow.h"
#include "graphics/Image.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace kt;

// What the anchor draws: each visible picture of the scenes on screen where the play
// screen shows it, the close-ups' dimming, frames and close buttons.
struct SPicture {
    const graphics::CImage* Image;
    core::CRectF Rect;
};

struct SFixture {
    SFixture()
    {
        renderer = kt::bench::MakeDemoRenderer(KT_DATA_DIR);
        qe::CQuestStructure::Instance().Load();
        qe::scripts::CScriptStore::Instance().Load();
        core::CTimeSystem::Instance().SetClockSource([this] { return now; });
        window.reset(new game::CGameWindow());
        window->InitLevel("level_01", nullptr);
        // The intro over, the scripts idle.
        for (int i = 0; i < 60; ++i)
            Frame();
        game::CSceneStack& stack = window->GetSceneStack();
        stack.OpenMiniscene("desk_closeup");
        stack.OpenMiniscene("desk_closeup");
        Frame();
        CollectAnchor();
    }

    void Frame()
    {
        now += 16.0;
        core::CTimeSystem::Instance().Update();
        window->OnUpdate();
    }

    void AddScene(const qe::CScene& scene, float dx, float dy)
    {
        const auto& objects = scene.GetObjects();
        // Front first: drawn from the back.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            const qe::CSceneObject* object = *it;
            if (!object->IsVisible())
                continue;
            if (object->GetType() == qe::CSceneObject::TypeClip) {
                clips.push_back(static_cast<const qe::CClipObject*>(object));
                continue;
            }
            if (object->GetType() != qe::CSceneObject::TypeImage)
                continue;
            const auto* image = static_cast<const qe::CImageObject*>(object);
            const core::CVector2 at = image->GetPosition();
            const core::CVector2 size = image->GetSize();
            pictures.push_back({image->GetImage(), core::CRectF(at.X - size.X / 2 + dx, at.Y - size.Y / 2 + dy,
                                                                size.X, size.Y)});
        }
    }

    void CollectAnchor()
    {
        game::CSceneStack& stack = window->GetSceneStack();
        AddScene(*stack.GetMainView().GetScene(), 0, 0);
        graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
        frame = textures.FindImage("windows_miniframe_miniframe");
        button = textures.FindImage("windows_miniframe_button_closed_normal");
        closeups = stack.GetMinisceneCount();
        game::CMinisceneView& view = stack.GetTopMiniscene();
        desk.Rect = core::CRectF(view.GetFrameRect());
        closeRect = view.GetCloseRect();
        firstCloseupPicture = pictures.size();
        AddScene(*view.GetScene(), static_cast<float>(view.GetViewRect().X), static_cast<float>(view.GetViewRect().Y));
    }

    // The same pictures as the play screen's frame, each drawn by one renderer call.
    void DrawAnchor()
    {
        const core::CColor white(0xFFFFFFFFu);
        for (size_t i = 0; i < firstCloseupPicture; ++i)
            renderer->DrawImageStretched(pictures[i].Image, pictures[i].Rect, 0, white);
        for (const qe::CClipObject* clip : clips)
            const_cast<qe::CClipObject*>(clip)->GetClipView().Draw(*renderer);
        for (int c = 0; c < closeups; ++c) {
            renderer->FillQuad(core::CQuad(core::CRectF(0.0f, 0.0f, 1024.0f, 768.0f)), core::CColor(0x40000000u));
            for (size_t i = firstCloseupPicture; i < pictures.size(); ++i)
                renderer->DrawImageStretched(pictures[i].Image, pictures[i].Rect, 0, white);
            renderer->DrawImageNineGrid(frame, desk.Rect, 0, white);
            renderer->DrawImage(button, static_cast<float>(closeRect.X), static_cast<float>(closeRect.Y), 0, white);
        }
    }

    double now = 1000.0;
    std::unique_ptr<graphics::CRenderer> renderer;
    boost::intrusive_ptr<game::CGameWindow> window;
    std::vector<SPicture> pictures;
    std::vector<const qe::CClipObject*> clips;
    size_t firstCloseupPicture = 0;
    int closeups = 0;
    SPicture desk{};
    core::CRect closeRect;
    const graphics::CImage* frame = nullptr;
    const graphics::CImage* button = nullptr;
};

SFixture& Fixture()
{
    static SFixture* fixture = new SFixture();
    return *fixture;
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
    SFixture& f = Fixture();
    graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
    for (auto _ : state) {
        f.Frame();
        f.renderer->BeginFrame();
        f.window->Render(*f.renderer);
        f.renderer->EndFrame();
    }
    Report(state);
    state.counters["closeups"] = f.window->GetSceneStack().GetMinisceneCount();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameAnchor(benchmark::State& state)
{
    SFixture& f = Fixture();
    graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
    for (auto _ : state) {
        f.renderer->BeginFrame();
        f.DrawAnchor();
        f.renderer->EndFrame();
    }
    Report(state);
}
BENCHMARK(BM_PlayFrameAnchor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
