// Loads a generated GUI description (about 40 KB, as "properties/gui.xml" is) into the
// settings tree and, for scale, into a pugixml document; prints the time ratio after
// the run. Each load makes a new tree or document and frees it: a freed tree releases
// its values, so the next load interns them anew, as the first load of a file does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/xml/XmlBenchDocuments.h"
#include "core/settings/SettingsGroup.h"

namespace {

using kt::core::CSettingsGroup;
using kt::core::CSettingsGroupPtr;

const std::string& GuiDocument()
{
    static const std::string text = kt::bench::MakeGuiDocument(40 * 1000);
    return text;
}

// Elements and attributes below a group.
size_t CountSettings(const CSettingsGroup& group)
{
    size_t count = group.GetAttributeCount();
    for (CSettingsGroupPtr c = group.FindFirstChild(); c; c = c->FindNextSibling())
        count += 1 + CountSettings(*c);
    return count;
}

size_t CountPugi(const pugi::xml_node& node)
{
    size_t count = 0;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        ++count;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            count += 1 + CountPugi(c);
    return count;
}

void BM_SettingsTree(benchmark::State& state)
{
    const std::string& text = GuiDocument();
    for (auto _ : state) {
        CSettingsGroup root;
        if (!root.ParseXml(text.data(), static_cast<uint32_t>(text.size())))
            state.SkipWithError("ParseXml failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Pugixml(benchmark::State& state)
{
    const std::string& text = GuiDocument();
    pugi::xml_document doc;
    for (auto _ : state) {
        if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
            state.SkipWithError("pugixml failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Console output as usual, keeping each benchmark's time per load for the ratio: the
// median of the repetitions when there are several, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !m_HasMedian.count(run.run_name.function_name)))
                m_Times[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (median)
                m_HasMedian[run.run_name.function_name] = true;
        }
    }
    void PrintRatio() const
    {
        const auto tree = m_Times.find("settings_tree_load");
        const auto pugi = m_Times.find("pugixml_document_load");
        if (tree == m_Times.end() || pugi == m_Times.end() || pugi->second <= 0)
            return;
        std::printf("\nsettings tree load %.1f us, pugixml document load %.1f us: ratio %.2f\n", tree->second,
                    pugi->second, tree->second / pugi->second);
    }

private:
    std::map<std::string, double> m_Times;
    std::map<std::string, bool> m_HasMedian;
};

} // namespace

int main(int argc, char** argv)
{
    // Keep freed memory in the process, so that both loads are timed on the heap rather
    // than on the kernel handing out fresh pages (pugixml frees its pages with each load).
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    const std::string& text = GuiDocument();
    CSettingsGroup tree;
    tree.ParseXml(text.data(), static_cast<uint32_t>(text.size()));
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    const size_t treeCount = CountSettings(tree);
    const size_t pugiCount = CountPugi(doc);
    std::printf("gui document: %zu bytes, elements and attributes: tree %zu, pugixml %zu\n", text.size(), treeCount,
                pugiCount);
    if (treeCount != pugiCount) {
        std::fprintf(stderr, "the tree and the document disagree\n");
        return 1;
    }
    benchmark::RegisterBenchmark("settings_tree_load", BM_SettingsTree)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pugixml_document_load", BM_Pugixml)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
