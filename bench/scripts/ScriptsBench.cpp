// Goals: building the scripts of a level of 2,000 blocks (Init: every scene's blocks,
// the dependants of every block, the members of groups and cycles) takes under 20 ms,
// and one frame's update of all of them under 0.1 ms. The anchor is the plain pass that
// asks every pair of blocks whether one lists the other (what Init's index replaces).
#include "core/diag/MessageBox.h"
#include "qe/world/Level.h"
#include "qe/world/Minigame.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/Commands.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qe;

constexpr int kScenes = 20;

// Per scene 100 blocks: 40 actions, 10 environment reactions, 10 auto actions (half of
// them still running), 10 doors, 5 mini-games, 10 scene events, 5 groups, 5 cycles and 5
// or blocks; inputs reach back to the scene before.
std::string QuestXml()
{
    std::string structure, contents;
    // The x between the numbers keeps guids apart: scene 1, block 11 is b1x11, while scene 11,
    // block 1 is b11x1.
    const auto b = [](int scene, int index) { return "b" + std::to_string(scene) + "x" + std::to_string(index); };
    for (int s = 0; s < kScenes; ++s) {
        const std::string sceneGuid = "S" + std::to_string(s);
        structure += "<scene id=\"scene" + std::to_string(s) + "\" guid=\"" + sceneGuid + "\"" +
                     (s == 0 ? " flags=\"1\"" : "") + "/>";
        std::string objects, scripts;
        for (int o = 0; o < 10; ++o) {
            const std::string x = std::to_string(o * 90);
            objects += "<area id=\"o" + std::to_string(o) + "\" guid=\"o" + std::to_string(o) + "\"><point offset=\"" +
                       x + " 0\"/><point offset=\"" + x + " 80\"/><point offset=\"80 80\"/></area>";
        }
        // Scene 0 has no scene before it and refers to itself, so there b0x17 lists b0x17, while
        // in scene 5 b5x17 lists b4x17.
        const int prev = s == 0 ? 0 : s - 1;
        const auto in = [&](int index) { return "<i guid=\"" + b(prev, index) + "\"/>"; };
        // Runs on through all the loops below, so a block's kind follows from its index: actions 0
        // to 39, environment 40 to 49, auto actions 50 to 59, doors 60 to 69, mini-games 70 to 74,
        // scene events 75 to 84, groups 85 to 89, cycles 90 to 94, or blocks 95 to 99. Changing
        // one count shifts the kinds that later inputs point at.
        int n = 0;
        // Two inputs for each action: number 30 lists blocks 30 and 43 of the scene before, an
        // action and an environment block.
        for (int i = 0; i < 40; ++i, ++n)
            scripts += "<action_block guid=\"" + b(s, n) + "\" object=\"o" + std::to_string(i % 10) +
                       "\" active_object=\"scene0/o" + std::to_string(i % 7) + "\"><condition_inputs>" + in(n) +
                       in((n + 13) % 100) + "</condition_inputs><correct_commands><sleep time=\"10\"/>"
                       "</correct_commands><commands active_object=\"scene0/o9\"><sleep time=\"0\"/></commands>"
                       "</action_block>";
        for (int i = 0; i < 10; ++i, ++n)
            scripts += "<environment_block guid=\"" + b(s, n) + "\" object=\"o" + std::to_string(i) +
                       "\"><unblock_inputs>" + in(n) + "</unblock_inputs><commands active_object=\"\"><sleep "
                       "time=\"0\"/></commands></environment_block>";
        // These list no inputs. The odd ones end in a very long sleep, which keeps them busy while
        // frames are measured; the even ones sleep for 0.
        for (int i = 0; i < 10; ++i, ++n)
            scripts += "<auto_action_block guid=\"" + b(s, n) + "\"><commands><sequence><hide object=\"o" +
                       std::to_string(i) + "\"/><sleep time=\"" + (i % 2 ? "100000000" : "0") +
                       "\"/></sequence></commands></auto_action_block>";
        // The remainder closes the ring of doors: scene 19 leads back to scene 0.
        for (int i = 0; i < 10; ++i, ++n)
            scripts += "<scene_block guid=\"" + b(s, n) + "\" object=\"o" + std::to_string(i) + "\" scene=\"scene" +
                       std::to_string((s + 1) % kScenes) + "\"><block_inputs>" + in(n) + "</block_inputs>"
                       "</scene_block>";
        // The mini-game's name has to match the one the fixture registers with the factory.
        for (int i = 0; i < 5; ++i, ++n)
            scripts += "<minigame_block guid=\"" + b(s, n) + "\" minigame=\"bench_game\"><arguments><a key=\"k\" "
                       "value=\"1\"/></arguments><condition_inputs>" + in(n) + "</condition_inputs></minigame_block>";
        for (int i = 0; i < 10; ++i, ++n)
            scripts += "<scene_event_block guid=\"" + b(s, n) + "\" event=\"" + (i % 2 ? "open" : "close") +
                       "\"><unblock_inputs>" + in(n) + "</unblock_inputs><commands><sleep time=\"0\"/></commands>"
                       "</scene_event_block>";
        for (int i = 0; i < 5; ++i, ++n)
            scripts += "<group guid=\"" + b(s, n) + "\"><unblock_inputs>" + in(n) + "</unblock_inputs><column>"
                       "</column></group>";
        for (int i = 0; i < 5; ++i, ++n)
            scripts += "<cycle guid=\"" + b(s, n) + "\"><loop_blocks>" + in(n) + "</loop_blocks></cycle>";
        // The first or block, 95, lists 95 and 94, so it depends on a cycle too. Together the
        // blocks of a scene list 135 others, which makes 2,700 links in the level against
        // 4,000,000 ordered pairs.
        for (int i = 0; i < 5; ++i, ++n)
            scripts += "<or_block guid=\"" + b(s, n) + "\"><inputs>" + in(n) + in(n - 1) + "</inputs></or_block>";
        contents += "<scene_content guid=\"" + sceneGuid + "\"><objects>" + objects + "</objects><scripts>" +
                    scripts + "</scripts></scene_content>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">" + structure +
           "</level></Structure>" + contents + "</quest>";
}

// Fills in the functions the base asks for with empty ones, so that the mini-game blocks have a
// game to name without adding work of its own.
struct CBenchGame : CMinigameBase {
    void Init() override {}
    CSceneObject* GetHintTarget(const char*) override { return nullptr; }
    void Skip() override {}
};

// Builds the quest, the script store and one level from a generated file. The order matters: the
// store is filled before the level is created, and both readers run while the working directory is
// the temporary folder.
struct SFixture {
    SFixture()
    {
        // Keeps a message box from holding up an unattended run.
        kt::core::SetMessageBoxesSuppressed(true);
        CMinigameFactory::Instance().Register("bench_game", [] { return new CBenchGame(); });
        const std::filesystem::path old = std::filesystem::current_path();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kt_scripts_bench";
        std::filesystem::create_directories(folder / "properties");
        std::ofstream(folder / "properties/quest.xml") << QuestXml();
        std::filesystem::current_path(folder);
        quest.BuildFromXml();
        scripts::CScriptStore::Instance().BuildFromXml();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(folder);
        level.reset(quest.CreateLevel("L", nullptr, nullptr));
        // Points into the store, which must not be rebuilt while benchmarks still use the record.
        record = scripts::CScriptStore::Instance().FindLevelRecord("L");
        // This first update happens here so that the frame benchmark doesn't count the start of
        // the blocks.
        level->UpdateScripts(); // activated
    }

    CQuestStructure quest;
    std::unique_ptr<CLevel> level;
    const scripts::SScriptLevelRecord* record = nullptr;
};

SFixture& Fixture()
{
    // One level serves all the benchmarks, so each must leave it usable for the next. It is not
    // deleted at exit.
    static SFixture* fixture = new SFixture();
    return *fixture;
}

void BM_ScriptsInit(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state) {
        // Creating the object is timed with Init; freeing it is not, because the clock is paused
        // around the reset.
        auto scripts = std::make_unique<scripts::CLevelScripts>();
        scripts->Init(f.record, f.level.get(), nullptr);
        benchmark::DoNotOptimize(scripts.get());
        state.PauseTiming();
        scripts.reset();
        state.ResumeTiming();
    }
    // The level's own scripts hold the scenes again.
    for (uint32_t i = 0; i < f.level->GetScripts()->GetSceneCount(); ++i) {
        scripts::CSceneScripts* scene = f.level->GetScripts()->GetSceneScripts(i);
        // Init hands the scenes to the scripts object being built, and the loop above has freed
        // each of those. Without this step the scenes would keep pointers to freed scripts, and
        // the later benchmarks use the same level.
        scene->GetScene()->SetSceneScripts(scene);
    }
    state.counters["blocks"] = double(f.level->GetScripts()->GetTotalBlockCount());
}
BENCHMARK(BM_ScriptsInit)->Unit(benchmark::kMillisecond);

// The anchor: DependsOn asked for every ordered pair of the level's blocks.
void BM_EveryPairDependants(benchmark::State& state)
{
    SFixture& f = Fixture();
    // Borrowed pointers; the level's scripts own the blocks and outlive the benchmark.
    std::vector<scripts::CBlockBase*> blocks;
    for (uint32_t i = 0; i < f.level->GetScripts()->GetSceneCount(); ++i) {
        for (const auto& block : f.level->GetScripts()->GetSceneScripts(i)->GetBlocks())
            blocks.push_back(block.get());
    }
    for (auto _ : state) {
        size_t found = 0;
        // With 2,000 blocks this asks 4,000,000 times, a block against itself included. The sum is
        // kept so that the compiler can't drop the calls.
        for (scripts::CBlockBase* target : blocks) {
            for (scripts::CBlockBase* block : blocks)
                found += block->DependsOn(target) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_EveryPairDependants)->Unit(benchmark::kMillisecond);

void BM_ScriptsFrame(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state)
        f.level->UpdateScripts();
    // Read after the loop, it shows how many blocks were still running, since a frame with nothing
    // busy would measure much less work.
    state.counters["busy"] = double(f.level->GetScripts()->GetBusyCount());
}
BENCHMARK(BM_ScriptsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
