// Goals: a snapshot takes under 1 ms (it runs inside a frame); BM_SaveCrc32 (one CRC-32
// pass over the whole save buffer) is its anchor. WriteSaveFile (a snapshot, the new
// file flushed, the old one kept as the ".bp" copy, the folder flushed) is measured
// against BM_PlainWriteFsync, the same bytes written over one file in place and flushed:
// the ratio is the price of never losing the save. Wall and CPU time, median and worst of
// the repetitions.
#include "core/io/Checksum.h"
#include "game/play/GameWindow.h"
#include "game/profiles/ProfileManager.h"
#include "platform/fs/PrivateFile.h"
#include "qe/world/QuestStructure.h"
#include "qe/scripts/ScriptStore.h"
#include "tests/support/TempFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Removed at exit (a leaked copy: the statics holding it may be gone by then).
const std::string* g_TempFolder = nullptr;

using WindowPtr = boost::intrusive_ptr<game::CGameWindow>;

// The demo quest, and a level "big" of 30 scenes with 40 objects each (pictures, areas
// and groups of two pictures).
std::string QuestXml()
{
    std::string xml = kt::test::ReadDiskFile(std::string(KT_SOURCE_DIR) + "/demo/properties/quest.xml");
    std::string structure = "<level id=\"big\">";
    std::string contents;
    int guid = 0;
    const auto id = [&guid]() { return "g" + std::to_string(guid++); };
    for (int scene = 0; scene < 30; ++scene) {
        const std::string sceneGuid = id();
        structure += "<scene id=\"scene" + std::to_string(scene) + "\" guid=\"" + sceneGuid + "\" flags=\"" +
                     (scene == 0 ? "1" : "0") + "\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>";
        contents += "<scene_content guid=\"" + sceneGuid + "\"><objects>";
        for (int o = 0; o < 10; ++o) {
            contents += "<image id=\"i" + id() + "\" guid=\"" + id() + "\" image_id=\"x\" offset=\"10 10\" size=\"5 5\"/>";
            contents += "<image id=\"j" + id() + "\" guid=\"" + id() + "\" image_id=\"x\" offset=\"10 10\" size=\"5 5\"/>";
            contents += "<area id=\"a" + id() + "\" guid=\"" + id() + "\"><point offset=\"0 0\"/><point offset=\"9 0\"/>"
                        "<point offset=\"9 9\"/></area>";
            contents += "<group id=\"p" + id() + "\" guid=\"" + id() + "\"><image id=\"c" + id() + "\" guid=\"" + id() +
                        "\" image_id=\"x\"/><image id=\"d" + id() + "\" guid=\"" + id() + "\" image_id=\"x\"/></group>";
        }
        contents += "</objects><scripts/></scene_content>";
    }
    structure += "</level>";
    xml.insert(xml.find("</Structure>"), structure);
    xml.insert(xml.rfind("</quest>"), contents);
    return xml;
}

struct SGame {
    std::string Folder;
    WindowPtr Demo;
    WindowPtr Big;
};

SGame& Game()
{
    static SGame* game = [] {
        auto* g = new SGame();
        std::string error;
        if (!kt::platform::MakePrivateTempFolder("kt_bench_save", g->Folder, error))
            std::abort();
        g_TempFolder = new std::string(g->Folder);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*g_TempFolder, ignored);
        });
        kt::test::WriteDiskFile(g->Folder + "/properties/quest.xml", QuestXml());
        std::filesystem::current_path(g->Folder);
        qe::CQuestStructure::Instance().BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
        game::CProfileManager* profiles = game::CProfileManager::Create(g->Folder + "/saves");
        game::CProfile player;
        player.Name.Assign(u"Bench");
        profiles->SetCurrent(profiles->AddProfile(player));
        g->Demo = new game::CGameWindow();
        g->Big = new game::CGameWindow();
        if (!g->Demo->InitLevel("level_01", nullptr) || !g->Big->InitLevel("big", nullptr))
            std::abort();
        return g;
    }();
    return *game;
}

game::CGameWindow& Window(const benchmark::State& state)
{
    return state.range(0) == 0 ? *Game().Demo : *Game().Big;
}

double Worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

void Configure(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->ArgName("big")->Repetitions(9)->ComputeStatistics("worst", Worst)->ReportAggregatesOnly(true);
}

void BM_Snapshot(benchmark::State& state)
{
    game::CGameWindow& window = Window(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.Snapshot());
    state.counters["save_bytes"] = window.GetSaveSize();
}
BENCHMARK(BM_Snapshot)->Apply(Configure)->Unit(benchmark::kMicrosecond);

void BM_SaveCrc32(benchmark::State& state)
{
    game::CGameWindow& window = Window(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(kt::core::Crc32(window.GetSaveData(), window.GetSaveSize()));
}
BENCHMARK(BM_SaveCrc32)->Apply(Configure)->Unit(benchmark::kMicrosecond);

void BM_WriteSaveFile(benchmark::State& state)
{
    game::CGameWindow& window = Window(state);
    for (auto _ : state)
        window.WriteSaveFile();
}
BENCHMARK(BM_WriteSaveFile)->Apply(Configure)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteFsync(benchmark::State& state)
{
    game::CGameWindow& window = Window(state);
    const std::string path = Game().Folder + "/plain.save";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, window.GetSaveData(), window.GetSaveSize()) < 0 || ::fsync(fd) != 0)
            state.SkipWithError("plain write failed");
        ::close(fd);
    }
}
BENCHMARK(BM_PlainWriteFsync)->Apply(Configure)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
