// ParseXml against pugixml's in-place parse and expat, on a large generated document
// and a typical GUI description. Prints MB/s and the speed ratios after the run.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/xml/XmlBenchDocuments.h"
#include "core/xml/XmlParser.h"

namespace {

using kt::core::XmlPiece;
using kt::core::XmlStackEntry;

// The registered benchmarks keep pointers to these, so a set must neither move nor change until
// the runs are over.
struct Dataset {
    std::string name;
    std::string text;
};

// PrintRatios looks rates up by "<data>/<parser>", so these names must match the suffixes main
// registers, and their order must match the table's columns.
const char* const kParsers[] = {"ParseXml", "pugixml", "expat"};

// ---- ParseXml: count elements, every other callback set but empty ----

void KtCountElement(void* context, XmlStackEntry*, int) { ++*static_cast<size_t*>(context); }
void KtNoElement(void*, XmlStackEntry*, int) {}
void KtNoAttribute(void*, XmlStackEntry*, int, XmlPiece, XmlPiece, bool) {}
void KtNoText(void*, XmlStackEntry*, int, bool) {}

// The address of the local counter travels through ParseXml as the context, and KtCountElement
// increments it. The length is passed as 32 bits, so the text must stay below 4 GB.
size_t KtParse(const std::string& text, bool& ok) {
    size_t elements = 0;
    ok = kt::core::ParseXml(text.data(), static_cast<uint32_t>(text.size()), &elements,
                            KtCountElement, KtNoAttribute, KtNoElement, KtNoElement, KtNoText);
    return elements;
}

// ---- expat: count elements, no-op handlers ----

void XMLCALL ExpatStart(void* context, const XML_Char*, const XML_Char**) {
    ++*static_cast<size_t*>(context);
}
void XMLCALL ExpatEnd(void*, const XML_Char*) {}
void XMLCALL ExpatText(void*, const XML_Char*, int) {}

size_t ExpatParse(XML_Parser parser, const std::string& text, bool& ok) {
    size_t elements = 0;
    // The reset lets one parser serve many documents, but it also drops the handlers and the user
    // data, so they are set again before each parse.
    XML_ParserReset(parser, nullptr);
    XML_SetUserData(parser, &elements);
    XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
    XML_SetCharacterDataHandler(parser, ExpatText);
    // The whole text goes in as one final chunk, so an element left open at its end counts as an
    // error. The length is an int here, which limits the text to 2 GB.
    ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    return elements;
}

// The document node passed in first is not an element and adds 0, as do text nodes; only the
// elements below it count. The recursion goes as deep as the elements are nested.
size_t CountPugiElements(const pugi::xml_node& node) {
    size_t count = node.type() == pugi::node_element ? 1 : 0;
    for (pugi::xml_node child : node.children()) count += CountPugiElements(child);
    return count;
}

// ---- benchmarks ----

void BM_ParseXml(benchmark::State& state, const Dataset* data) {
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(KtParse(data->text, ok));
        if (!ok) state.SkipWithError("ParseXml failed");
    }
    // This total makes the library compute the bytes_per_second counter that RatioReporter
    // collects; without it the parser would show 0 in the table.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data->text.size()));
}

// The in-place parse writes into its buffer, so every parse gets a fresh copy; copies are
// refreshed in batches outside the timing.
void BM_Pugixml(benchmark::State& state, const Dataset* data) {
    constexpr size_t kBatchBytes = 512 * 1024;
    const size_t size = data->text.size();
    // A text of 20,000 bytes gives 524288 / 20000 = 26 copies per batch. For 5 MB the division
    // gives 0 and the maximum makes it 1, so that text is copied again before each parse but the
    // first. The text must not be empty, as its size is the divisor.
    const size_t batch = std::max<size_t>(1, kBatchBytes / size);
    std::vector<std::vector<char>> copies(batch,
                                          std::vector<char>(data->text.begin(), data->text.end()));
    // Declared after the copies and so destroyed before them: the parsed tree points into the
    // buffer it was loaded from.
    pugi::xml_document doc;
    size_t next = 0;
    for (auto _ : state) {
        // The copies start out fresh, so the first refresh comes only after the whole batch has
        // been parsed.
        if (next == batch) {
            state.PauseTiming();
            for (std::vector<char>& copy : copies)
                std::memcpy(copy.data(), data->text.data(), size);
            next = 0;
            state.ResumeTiming();
        }
        const pugi::xml_parse_result result = doc.load_buffer_inplace(
            copies[next++].data(), size, pugi::parse_default, pugi::encoding_utf8);
        if (!result) state.SkipWithError("pugixml failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Expat(benchmark::State& state, const Dataset* data) {
    // Created once outside the timed loop, so the rate covers the reset and the parse but not the
    // parser's creation.
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(ExpatParse(parser, data->text, ok));
        if (!ok) state.SkipWithError("expat failed");
    }
    XML_ParserFree(parser);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data->text.size()));
}

// All three must see the same elements, or the comparison means nothing.
bool CheckSameElements(const Dataset& data) {
    bool ktOk = false;
    bool expatOk = false;
    const size_t kt = KtParse(data.text, ktOk);
    XML_Parser parser = XML_ParserCreate(nullptr);
    const size_t expat = ExpatParse(parser, data.text, expatOk);
    XML_ParserFree(parser);
    // The in-place parse changes its input, so it works on a copy that has to live until the
    // elements are counted.
    std::vector<char> copy(data.text.begin(), data.text.end());
    pugi::xml_document doc;
    const bool pugiOk = static_cast<bool>(doc.load_buffer_inplace(
        copy.data(), copy.size(), pugi::parse_default, pugi::encoding_utf8));
    const size_t pugi = CountPugiElements(doc);
    std::printf("%s: %zu bytes, elements ParseXml %zu, pugixml %zu, expat %zu\n", data.name.c_str(),
                data.text.size(), kt, pugi, expat);
    return ktOk && pugiOk && expatOk && kt == pugi && kt == expat;
}

// Console output as usual, plus the rate of every benchmark for the ratio table: the
// median when repetitions give one, else the mean of the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The library calls this with finished runs. Failed runs and runs without a byte rate are left
    // out, so they cannot pull a mean down.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end()) continue;
            // Repetitions and their aggregates share one function name, so they all end up in the
            // same entry, which starts zeroed.
            Rates& rates = rates_[run.run_name.function_name];
            // Only single runs enter the mean. Of the aggregates just the median is kept, since
            // adding a mean or a deviation to the sum would distort it.
            if (run.run_type == Run::RT_Iteration) {
                rates.sum += rate->second.value;
                ++rates.count;
            } else if (run.aggregate_name == "median") {
                rates.median = rate->second.value;
            }
        }
    }

    void PrintRatios(const std::vector<Dataset>& datasets) const {
        std::printf("\n%-8s %12s %12s %12s %16s %14s\n", "data", "ParseXml", "pugixml", "expat",
                    "ParseXml/pugixml", "ParseXml/expat");
        for (const Dataset& data : datasets) {
            double mbps[3];
            // MB means 1,000,000 bytes here. A benchmark that was filtered out or failed gives 0.
            for (int i = 0; i < 3; ++i) mbps[i] = Rate(data.name + "/" + kParsers[i]) / 1e6;
            std::printf("%-8s %7.0f MB/s %7.0f MB/s %7.0f MB/s %16.2f %14.2f\n", data.name.c_str(),
                        mbps[0], mbps[1], mbps[2], Ratio(mbps[0], mbps[1]),
                        Ratio(mbps[0], mbps[2]));
        }
    }

private:
    // Zero stands for "not seen" in both median and count.
    struct Rates {
        double sum = 0;
        int count = 0;
        double median = 0;
    };
    // Rates of 100, 110 and 150 give 110 when a median was reported and 120, their mean, when not.
    double Rate(const std::string& name) const {
        const auto found = rates_.find(name);
        if (found == rates_.end()) return 0;
        const Rates& rates = found->second;
        if (rates.median > 0) return rates.median;
        return rates.count ? rates.sum / rates.count : 0;
    }
    // A missing second rate prints as 0 instead of dividing by zero.
    static double Ratio(double a, double b) { return b > 0 ? a / b : 0; }
    std::map<std::string, Rates> rates_;
};

} // namespace

int main(int argc, char** argv) {
    // Must outlive the benchmark runs and is const because pointers to its elements are registered
    // below; growing the vector would invalidate them.
    const std::vector<Dataset> datasets = {
        {"large", kt::bench::MakeLargeDocument(5 * 1000 * 1000)},
        {"gui", kt::bench::MakeGuiDocument(20 * 1000)},
    };
    for (const Dataset& data : datasets) {
        // Checked before anything is registered, so a disagreement ends the program without
        // printing a rate.
        if (!CheckSameElements(data)) {
            std::fprintf(stderr, "the parsers disagree on %s\n", data.name.c_str());
            return 1;
        }
    }
    for (const Dataset& data : datasets) {
        benchmark::RegisterBenchmark((data.name + "/ParseXml").c_str(), BM_ParseXml, &data);
        benchmark::RegisterBenchmark((data.name + "/pugixml").c_str(), BM_Pugixml, &data);
        benchmark::RegisterBenchmark((data.name + "/expat").c_str(), BM_Expat, &data);
    }
    // Takes the library's own flags out of argv, so whatever is left afterwards is unknown and
    // stops the program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The rates exist only once the benchmarks have run through this reporter.
    reporter.PrintRatios(datasets);
    benchmark::Shutdown();
    return 0;
}
