// Goals: both dump builds from a parsed quest XML take at most twice the time of loading
// the XML into the settings tree (BM_Parse, the anchor, with the same argument), on a
// generated quest of several MB, on one of 40 levels and 2,000 objects and on the demo's;
// checking both images costs less than one CRC-32 pass over their bytes (BM_Crc32). A
// build's page faults ("faults", per iteration) stay within 1.2 times its images' pages
// ("image_pages").
#include "core/io/Checksum.h"
#include "core/settings/SettingsGroup.h"
#include "qe/dump/QuestDump.h"
#include "qe/scripts/ScriptDump.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sys/resource.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using kt::core::CSettingsGroup;

// Levels of scenes, each scene with `groups` x 5 objects (an area, an image, a clip and
// a group holding an image) and 12 script blocks of every kind with inputs and command
// trees.
std::string MakeQuestXml(int levels, int scenesPerLevel, int groups)
{
    std::string structure, contents;
    int guid = 0;
    const auto id = [&guid](const char* prefix) { return std::string(prefix) + std::to_string(guid++); };
    for (int level = 0; level < levels; ++level) {
        structure += "<level id=\"level_" + std::to_string(level) + "\">";
        for (int scene = 0; scene < scenesPerLevel; ++scene) {
            const std::string sceneGuid = id("s");
            structure += "<scene id=\"scene_" + sceneGuid + "\" guid=\"" + sceneGuid +
                         "\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>";
            std::string objects;
            for (int o = 0; o < groups; ++o) {
                objects += "<area id=\"" + id("area") + "\" guid=\"" + id("o") + "\" hint=\"12\" offset=\"0 0\">"
                           "<point offset=\"10 10\"/><point offset=\"90 10\"/><point offset=\"90 90\"/>"
                           "<point offset=\"10 90\"/></area>";
                objects += "<image id=\"" + id("img") + "\" guid=\"" + id("o") +
                           "\" image_id=\"picture\" color=\"#\" offset=\"100 200\" size=\"64 64\" angle=\"0.5\"/>";
                objects += "<clip id=\"" + id("clip") + "\" guid=\"" + id("o") +
                           "\" clip_id=\"candle\" color=\"-1\" offset=\"300 200\" size=\"64 128\"/>";
                objects += "<group id=\"" + id("grp") + "\" guid=\"" + id("o") + "\"><image id=\"" + id("in") +
                           "\" guid=\"" + id("o") + "\" image_id=\"x\"/></group>";
            }
            std::string scripts;
            for (int b = 0; b < 2; ++b) {
                const std::string a = id("b"), e = id("b"), u = id("b"), d = id("b"), m = id("b"), v = id("b");
                scripts += "<action_block guid=\"" + a + "\" id=\"take\" object=\"img\" active_object=\"s/key\">"
                           "<condition_inputs><in guid=\"" + u + "\"/></condition_inputs><correct_commands>"
                           "<sequence><take object=\"s/img\"/><play_sound><p v=\"200\"/><p v=\"creak\"/>"
                           "</play_sound><sleep time=\"100\"/></sequence></correct_commands>"
                           "<commands active_object=\"s/other\"><say text=\"12\"/></commands></action_block>";
                scripts += "<environment_block guid=\"" + e + "\" object=\"img\"><commands><say text=\"3\"/>"
                           "</commands></environment_block>";
                scripts += "<auto_action_block guid=\"" + u + "\"><commands><parallel><show object=\"s/a\"/>"
                           "<hide object=\"s/b\"/></parallel></commands></auto_action_block>";
                scripts += "<scene_block guid=\"" + d + "\" object=\"door\" scene=\"next\"><unblock_inputs><in "
                           "guid=\"" + a + "\"/></unblock_inputs><postopen_commands><sleep time=\"0\"/>"
                           "</postopen_commands></scene_block>";
                scripts += "<minigame_block guid=\"" + m + "\" minigame=\"keys\"><arguments><a key=\"n\" "
                           "value=\"3\"/></arguments><commands><complete_level/></commands></minigame_block>";
                scripts += "<group guid=\"" + v + "\"><column><scene_event_block guid=\"" + id("b") +
                           "\" event=\"open\"/></column></group><or_block guid=\"" + id("b") +
                           "\"><inputs><in guid=\"" + a + "\"/><in guid=\"" + e + "\"/></inputs></or_block>";
            }
            contents += "<scene_content guid=\"" + sceneGuid + "\"><objects>" + objects + "</objects><scripts>" +
                        scripts + "</scripts></scene_content>";
        }
        structure += "</level>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>" + structure + "</Structure>" + contents +
           "</quest>";
}

std::string ReadDemoQuest()
{
    std::ifstream file(KT_DEMO_QUEST, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The quests measured, by the benchmark's argument: 0 four levels of 40 scenes of 50
// objects (8,000), 1 forty levels of five scenes of 10 objects (2,000), 2 the demo's.
const std::string& QuestXml(int which = 0)
{
    static const std::string quests[] = {MakeQuestXml(4, 40, 10), MakeQuestXml(40, 5, 2), ReadDemoQuest()};
    return quests[which];
}

const CSettingsGroup& Parsed(int which = 0)
{
    static CSettingsGroup* documents[3] = {};
    if (!documents[which]) {
        documents[which] = new CSettingsGroup();
        documents[which]->ParseXml(QuestXml(which).c_str());
    }
    return *documents[which];
}

// Minor page faults of the process so far: memory that is new to the process costs one
// for each page it first touches.
long PageFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void CountFaults(benchmark::State& state, long faultsBefore)
{
    state.counters["faults"] = benchmark::Counter(double(PageFaults() - faultsBefore) / double(state.iterations()));
}

void BM_Parse(benchmark::State& state)
{
    const std::string& xml = QuestXml(int(state.range(0)));
    const long faults = PageFaults();
    for (auto _ : state) {
        CSettingsGroup document;
        benchmark::DoNotOptimize(document.ParseXml(xml.c_str()));
    }
    CountFaults(state, faults);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_Parse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_BuildBoth(benchmark::State& state)
{
    const CSettingsGroup& document = Parsed(int(state.range(0)));
    // The first build also gives the faults of memory new to the process ("first_faults").
    const long firstFaults = PageFaults();
    const size_t imageBytes = qe::BuildQuestImage(document).size() + qe::scripts::BuildScriptImage(document).size();
    state.counters["first_faults"] = double(PageFaults() - firstFaults);
    const long faults = PageFaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qe::BuildQuestImage(document));
        benchmark::DoNotOptimize(qe::scripts::BuildScriptImage(document));
    }
    // The goal's bound: a build faults in its images once and little more.
    CountFaults(state, faults);
    state.counters["image_pages"] = double((imageBytes + 4095) / 4096);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(QuestXml(int(state.range(0))).size()));
}
BENCHMARK(BM_BuildBoth)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

const std::vector<uint8_t>& Images()
{
    static const std::vector<uint8_t> both = [] {
        std::vector<uint8_t> quest = qe::BuildQuestImage(Parsed());
        const std::vector<uint8_t> scripts = qe::scripts::BuildScriptImage(Parsed());
        quest.insert(quest.end(), scripts.begin(), scripts.end());
        return quest;
    }();
    return both;
}

void BM_Crc32(benchmark::State& state)
{
    // Built before the clock starts: the measure is the CRC alone.
    const std::vector<uint8_t>& images = Images();
    for (auto _ : state)
        benchmark::DoNotOptimize(kt::core::Crc32(images.data(), images.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images.size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMicrosecond);

void BM_CheckBoth(benchmark::State& state)
{
    static const std::vector<uint8_t> quest = qe::BuildQuestImage(Parsed());
    static const std::vector<uint8_t> scripts = qe::scripts::BuildScriptImage(Parsed());
    std::string problem;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qe::CheckQuestImage(kt::core::CByteReader(quest.data(), quest.size()), problem));
        benchmark::DoNotOptimize(
            qe::scripts::CheckScriptImage(kt::core::CByteReader(scripts.data(), scripts.size()), problem));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(quest.size() + scripts.size()));
}
BENCHMARK(BM_CheckBoth)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
