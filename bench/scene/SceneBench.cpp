// Goals: a scene of 500 objects updates and draws in under 1 ms of our CPU time, and a
// click that walks every object (nothing takes it) costs under 0.1 ms. The pictures are
// the demo's declared ones, on the null device (no driver time).
#include "bench/support/DemoRenderer.h"
#include "core/time/TimeSystem.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"
#include "qe/scripts/SceneScripts.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kt;

// 150 images (every fifth object rotated and flipped), 50 clips of the demo's swinging
// lantern, 200 areas of six points, 100 groups of an image and an area.
std::string SceneXml()
{
    std::string objects;
    // The remainder of i picks the kind, and the clip test has to come first: i = 21 also meets i
    // % 5 < 2 and would otherwise become an image. Remainders 0 and 6 of ten, and 5, are left for
    // the images, 2 and 3 of five make areas, and 4 makes a group.
    for (int i = 0; i < 500; ++i) {
        const std::string id = std::to_string(i);
        // Spreads the objects over x 0 to 999 and y 0 to 739 in a fixed way, so runs compare: i =
        // 21 gives 777 and 1113 % 740 = 373.
        const int x = (i * 37) % 1000, y = (i * 53) % 740;
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        if (i % 10 == 1) {
            objects += "<clip id=\"c" + id + "\" guid=\"c" + id + "\" clip_id=\"demo_lantern\" color=\"#\" offset=\"" +
                       at + "\" size=\"64 96\"/>";
        } else if (i % 5 < 2) {
            objects += "<image id=\"i" + id + "\" guid=\"i" + id + "\" image_id=\"gui_window\" color=\"#\" offset=\"" +
                       at + "\" size=\"64 64\"" + (i % 5 == 0 ? " angle=\"0.3\" flip_h=\"true\"" : "") + "/>";
        } else if (i % 5 < 4) {
            objects += "<area id=\"a" + id + "\" guid=\"a" + id + "\">";
            // The six points step down by 7 and sideways by 0, 13, 26, 39, 12 and 25, so an area
            // reaches at most 39 by 35 from its offset.
            for (int k = 0; k < 6; ++k)
                objects += "<point offset=\"" + std::to_string(x + (k * 13) % 40) + " " + std::to_string(y + k * 7) +
                           "\"/>";
            objects += "</area>";
        } else {
            objects += "<group id=\"g" + id + "\" guid=\"g" + id + "\"><image id=\"gi" + id +
                       "\" image_id=\"gui_window\" color=\"#\" offset=\"" + at +
                       "\" size=\"32 32\"/><area id=\"ga" + id + "\"><point offset=\"" + at +
                       "\"/><point offset=\"900 10\"/><point offset=\"950 700\"/></area></group>";
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\"><scene id=\"s\" "
           "guid=\"S\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/></level></Structure>"
           "<scene_content guid=\"S\"><objects>" +
           objects + "</objects></scene_content></quest>";
}

// Adds nothing to its base, so the scene has a scripts object to call but no blocks in it.
class CNoScripts : public qe::scripts::CSceneScripts {
};

struct SFixture {
    SFixture()
    {
        renderer = kt::bench::MakeDemoRenderer(KT_DATA_DIR);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kt_scene_bench";
        std::filesystem::create_directories(folder / "properties");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before BuildFromXml reads it.
        std::ofstream(folder / "properties/quest.xml") << SceneXml();
        // BuildFromXml takes no path; the quest is found through the working directory.
        std::filesystem::current_path(folder);
        quest.BuildFromXml();
        // The process leaves the folder before it is deleted and stays in the data directory for
        // the rest of the run.
        std::filesystem::current_path(KT_DATA_DIR);
        std::filesystem::remove_all(folder);
        level.reset(quest.CreateLevel("L", nullptr, nullptr));
        scene = level->GetScene(0);
        scene->SetSceneScripts(&scripts);
        view.SetViewSize(1024, 768);
        view.SetScene(scene);
    }

    std::unique_ptr<graphics::CRenderer> renderer;
    qe::CQuestStructure quest;
    std::unique_ptr<qe::CLevel> level;
    // Borrowed from the level, so it is valid while the level lives.
    qe::CScene* scene = nullptr;
    qe::CSceneView view;
    CNoScripts scripts;
};

SFixture& Fixture()
{
    // Built by the first benchmark that runs, ahead of its timed loop, and deliberately not
    // deleted, so no destructor runs at exit.
    static SFixture* fixture = new SFixture();
    return *fixture;
}

void BM_SceneUpdate(benchmark::State& state)
{
    SFixture& f = Fixture();
    // A driven clock moves 16 ms a frame, so the clips evaluate their timelines and the
    // pictures advance as in play.
    static double now = 1000.0;
    // The lambda captures nothing because now is static. That also keeps time moving forward when
    // the library calls this function again with a larger iteration count.
    core::CTimeSystem::Instance().SetClockSource([] { return now; });
    for (auto _ : state) {
        now += 16.0;
        core::CTimeSystem::Instance().Update();
        f.view.Update();
    }
    core::CTimeSystem::Instance().SetClockSource(nullptr);
    state.counters["objects"] = double(f.scene->GetObjects().size());
}
BENCHMARK(BM_SceneUpdate)->Unit(benchmark::kMicrosecond);

void BM_SceneDraw(benchmark::State& state)
{
    SFixture& f = Fixture();
    platform::gpu::CDevice* device = graphics::CDirect3DDevice::Instance().GetDevice();
    // The counter adds up over the whole loop, so it starts from zero here and is divided by the
    // iterations below: 1,200 calls in 10 frames give 120.
    device->ClearStats();
    for (auto _ : state) {
        f.renderer->BeginFrame();
        f.view.Render(*f.renderer);
        f.renderer->EndFrame();
    }
    state.counters["draw_calls"] =
        double(device->GetStats().DrawCalls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneDraw)->Unit(benchmark::kMicrosecond);

void BM_SceneClickWalk(benchmark::State& state)
{
    SFixture& f = Fixture();
    // No object's offset lies beyond x 999 or y 739, so the point is to the right of and below
    // them all.
    for (auto _ : state)
        benchmark::DoNotOptimize(f.scene->OnClick({1010, 760}, ""));
}
BENCHMARK(BM_SceneClickWalk)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
