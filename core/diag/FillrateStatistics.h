#pragma once
#include "core/strings/NameString.h"

#include <array>
#include <map>
#include <string>

namespace kt::diag {

// Per frame and per name: how many pixels particles filled and how many source
// pixels images used, over the last 32 frames. Main thread only.
class CFillrateStatistics {
public:
    static constexpr int kFrames = 32;
    static constexpr const char* kReportName = "kt_particles_workload_stat.txt";

    static CFillrateStatistics& Instance();
    CFillrateStatistics() = default;

    // A frame begins: every history moves one slot back, the oldest frame drops out.
    void NextFrame();
    // A frame ends; nothing to do.
    void Reset() {}

    // Adds count x area to the frame in progress, in total and under the name.
    void AddParticleFill(const char* name, float area, int count);
    void AddSourcePixels(const char* name, float area, int count);

    float GetAverageParticleFill() const { return m_Particles.AverageTotal(); }
    float GetAverageSourcePixels() const { return m_SourcePixels.AverageTotal(); }

    // The report: the names by their 32-frame average, largest first.
    std::string FormatReport() const;
    // Writes the report into the data folder (the one crash files go to) and logs
    // where; false when no folder is set or the file can't be written.
    bool WriteReport() const;

    CFillrateStatistics(const CFillrateStatistics&) = delete;
    CFillrateStatistics& operator=(const CFillrateStatistics&) = delete;

private:
    using Name = core::CNameString88;
    using History = std::array<float, kFrames>; // slot 0 = frame in progress

    struct NameLess {
        bool operator()(const Name& a, const Name& b) const { return a.Compare(b) < 0; }
    };

    // One measure: its total and its entries by name.
    class CSeries {
    public:
        void Add(const char* name, float amount);
        void NextFrame();
        float AverageTotal() const { return Average(m_Total); }
        void AppendReport(std::string& text) const;

    private:
        using Entries = std::map<Name, History, NameLess>;
        static float Average(const History& history);

        History m_Total{};
        Entries m_Entries;
        Entries::iterator m_Last = m_Entries.end(); // the name used last, tried first
    };

    CSeries m_Particles;
    CSeries m_SourcePixels;
};

} // namespace kt::diag
