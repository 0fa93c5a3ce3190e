// Goals: a snapshot takes under 1 ms (it runs inside a frame); BM_SaveCrc32 (one CRC-32
// pass over the whole save buffer) is its anchor. WriteSaveFile (the new file flushed,
// swapped in for the old one, the old one renamed to the ".bp" copy, the folder flushed)
// takes at most 1.3 times BM_AtomicReplace, the standard atomic replace of the same bytes
// in the same folder: the ratio is the price of the ".bp" copy. Wall time, median and
// worst of the repetitions; run with --benchmark_enable_random_interleaving=true, as the
// disk's state drifts over a run and favours whichever runs in the quieter part.
#include "core/io/Checksum.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "platform/fs/PrivateFile.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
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

// The current player's save file.
std::string SavePath()
{
    const game::CProfileManager* profiles = game::CProfileManager::Instance();
    std::string path;
    if (!profiles->GetSavePath(profiles->GetCurrent(), path))
        std::abort();
    return path;
}

void BM_WriteSaveFile(benchmark::State& state)
{
    game::CGameWindow& window = Window(state);
    // Nothing is written before the first snapshot.
    window.Snapshot();
    const std::string path = SavePath();
    std::filesystem::remove(path);
    for (auto _ : state)
        window.WriteSaveFile();
    if (!std::filesystem::exists(path) || !std::filesystem::exists(path + ".bp"))
        state.SkipWithError("the save and its \".bp\" copy were not written");
}
BENCHMARK(BM_WriteSaveFile)->Apply(Configure)->Unit(benchmark::kMillisecond)->UseRealTime();

// The standard atomic replace, as any crash-safe writer does it: a new file beside the
// target, written and flushed, renamed over the target, the folder flushed.
bool ReplaceAtomically(const std::string& folder, const std::string& path, const void* data, size_t size)
{
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, data, size) == ssize_t(size) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return synced;
}

void BM_AtomicReplace(benchmark::State& state)
{
    game::CGameWindow& window = Window(state);
    // Beside the save, on the same file system.
    const std::string save = SavePath();
    const std::string folder = save.substr(0, save.rfind('/'));
    const std::string path = save + ".anchor";
    for (auto _ : state) {
        if (!ReplaceAtomically(folder, path, window.GetSaveData(), window.GetSaveSize()))
            state.SkipWithError("atomic replace failed");
    }
}
BENCHMARK(BM_AtomicReplace)->Apply(Configure)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
