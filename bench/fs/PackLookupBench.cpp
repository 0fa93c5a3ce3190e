// Looking names up in a 10,000-entry pack directory (binary search over the sorted
// 128-byte entries, comparing length and stored hash first) against std::unordered_map
// over the same names. Prints ns per lookup and the ratios after the run.
#include "core/fs/PackDirectory.h"
#include "core/fs/PackFile.h"
#include "core/fs/PackWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Every index stays at or below 9999, so it fills the %05d field in MakeName exactly and no name
// is longer because of its number.
constexpr int kEntries = 10000;

struct EntryInfo {
    uint32_t offset;
    uint32_t size;
};

// The directory is attached to the bytes of image, so BuildFixture fills image first and leaves it
// alone afterwards. The map is keyed by the same names, and packPath is the copy on disk that main
// deletes at the end.
struct Fixture {
    std::vector<uint8_t> image;
    kt::core::CPackDirectory directory;
    std::unordered_map<std::string, EntryInfo> map;
    std::vector<std::string> hits;   // every name, shuffled
    std::vector<std::string> misses; // names of the same shape that are not there
    std::string packPath;
};

// Points at the fixture local to main. It is set before the benchmarks run, and their bodies use
// it without a null check.
Fixture* g_Fixture = nullptr;

// Resource-like names: a few folders, numbered files, a handful of extensions.
std::string MakeName(int i, bool present)
{
    static const char* const folders[] = {"textures/scenes/", "textures/gui/", "sounds/", "clips/",
                                          "properties/", "!langs/de/properties/", "videos/"};
    static const char* const extensions[] = {".png", ".ogg", ".bindump", ".xml", ".webm"};
    char name[112];
    // For i = 9 this gives folder 2, level 1 and extension 4: "sounds/level01/object_00009.webm",
    // or "sounds/level01/object_00009_x.webm" when absent. The index is part of the name, so no
    // two entries collide, and the _x suffix keeps a miss close to a real name.
    std::snprintf(name, sizeof(name), "%slevel%02d/object_%05d%s%s", folders[i % 7], (i / 7) % 40, i,
                  present ? "" : "_x", extensions[i % 5]);
    return name;
}

bool BuildFixture(Fixture& f)
{
    kt::core::CPackWriter writer;
    std::string error;
    for (int i = 0; i < kEntries; ++i) {
        // Sizes cycle from 0 to 12 bytes, so entry 13 is empty again. The contents stay tiny
        // because only the lookup matters here.
        if (!writer.AddFile(MakeName(i, true), std::vector<uint8_t>(i % 13, 'x'), error))
            return false;
    }
    if (!writer.Build(f.image, error))
        return false;
    std::string problem;
    if (!f.directory.Attach(f.image.data(), f.image.size(), problem))
        return false;
    // The map is filled from the attached directory, not from the writer's input, so both sides
    // hold the same names, offsets and sizes.
    for (uint32_t i = 0; i < f.directory.GetCount(); ++i)
        f.map.emplace(f.directory.GetName(i), EntryInfo{f.directory.GetDataOffset(i), f.directory.GetDataSize(i)});
    // The fixed seed makes a build look names up in the same order on each run. Shuffling keeps
    // neighbouring lookups from following the order in which the entries were added.
    std::mt19937 random(42);
    for (int i = 0; i < kEntries; ++i) {
        f.hits.push_back(MakeName(i, true));
        f.misses.push_back(MakeName(i, false));
    }
    std::shuffle(f.hits.begin(), f.hits.end(), random);
    std::shuffle(f.misses.begin(), f.misses.end(), random);
    f.packPath = (std::filesystem::temp_directory_path() / "kt_bench_lookup.pack").string();
    return writer.Write(f.packPath, error);
}

// Walks the name list in a circle, one Find per iteration. The list must not be empty, since
// element 0 is read before the wrap check.
void BM_PackDirectory(benchmark::State& state, const std::vector<std::string>* names)
{
    size_t i = 0;
    for (auto _ : state) {
        // Without DoNotOptimize the compiler could drop a lookup whose result nobody reads.
        benchmark::DoNotOptimize(g_Fixture->directory.Find((*names)[i].c_str()));
        // Comparing and resetting costs less than a modulo, which would add a division to each
        // timed lookup.
        if (++i == names->size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HashMap(benchmark::State& state, const std::vector<std::string>* names)
{
    size_t i = 0;
    for (auto _ : state) {
        // The key is already a std::string, so no temporary is built; the hash of the name is
        // still computed on each call.
        const auto found = g_Fixture->map.find((*names)[i]);
        benchmark::DoNotOptimize(found == g_Fixture->map.end() ? nullptr : &found->second);
        if (++i == names->size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// What the file system does per pack: the language variant first, then the plain name.
void BM_PackFileWithLanguage(benchmark::State& state, const std::vector<std::string>* names)
{
    // The pack is constructed before the loop, so opening it is not part of the time per lookup.
    kt::core::CPackFile pack(g_Fixture->packPath.c_str(), "de", true);
    size_t i = 0;
    uint32_t size = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pack.ReadFile((*names)[i].c_str(), size));
        if (++i == names->size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual console table through the base class, then keeps the times for PrintRatios.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Failed runs and aggregate rows such as mean or median are left out. When a benchmark
            // is repeated, the last repetition overwrites the earlier ones.
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_Nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void PrintRatios() const
    {
        std::printf("\nns per lookup over %d entries, and pack / hash map:\n", kEntries);
        for (const char* kind : {"hit", "miss"}) {
            const double pack = Get(std::string("PackDirectory/") + kind);
            const double map = Get(std::string("HashMap/") + kind);
            const double file = Get(std::string("PackFileWithLanguage/") + kind);
            // A benchmark left out by a filter reads as 0, so the row is skipped unless both sides
            // of the main ratio ran. With pack 200 and hash map 50 the ratio prints as 4.00.
            if (pack > 0 && map > 0)
                std::printf("  %-4s  pack %6.1f  hash map %6.1f  ratio %.2f  (pack file with language %6.1f, ratio %.2f)\n",
                            kind, pack, map, pack / map, file, file / map);
        }
    }

private:
    double Get(const std::string& name) const
    {
        const auto found = m_Nanoseconds.find(name);
        return found == m_Nanoseconds.end() ? 0 : found->second;
    }
    std::map<std::string, double> m_Nanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    Fixture fixture;
    if (!BuildFixture(fixture)) {
        std::fprintf(stderr, "cannot build the benchmark pack\n");
        return 1;
    }
    g_Fixture = &fixture;
    // Registers three benchmarks for each kind. The names must match the strings PrintRatios looks
    // up, or their times read as 0.
    for (const auto& [kind, names] : {std::pair{"hit", &fixture.hits}, std::pair{"miss", &fixture.misses}}) {
        benchmark::RegisterBenchmark((std::string("PackDirectory/") + kind).c_str(), BM_PackDirectory, names);
        benchmark::RegisterBenchmark((std::string("HashMap/") + kind).c_str(), BM_HashMap, names);
        benchmark::RegisterBenchmark((std::string("PackFileWithLanguage/") + kind).c_str(), BM_PackFileWithLanguage,
                                     names);
    }
    // Initialize takes the library's own flags out of argv, so whatever is left afterwards is
    // reported as unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    // Each CPackFile is local to its benchmark function and destroyed by now, so the file is no
    // longer in use there.
    std::filesystem::remove(fixture.packPath);
    return 0;
}
