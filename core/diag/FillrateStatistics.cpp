/*
 * Collects fill amounts by name over a sliding window of frames and turns them into a report. The
 * Add calls put count times area into slot 0 of a series, NextFrame shifts the histories so that
 * slot 0 is empty again, and the report averages the slots and sorts the names. WriteReport uses
 * the crash dump folder, so SetCrashDumpFolder must have been given a non-empty folder first.
 */
#include "core/diag/FillrateStatistics.h"

#include "core/diag/CrashHandler.h"
#include "core/diag/Log.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <vector>

namespace kt::diag {

CFillrateStatistics& CFillrateStatistics::Instance()
{
    static CFillrateStatistics statistics;
    return statistics;
}

void CFillrateStatistics::NextFrame()
{
    m_Particles.NextFrame();
    m_SourcePixels.NextFrame();
}

void CFillrateStatistics::AddParticleFill(const char* name, float area, int count)
{
    m_Particles.Add(name, static_cast<float>(count) * area);
}

void CFillrateStatistics::AddSourcePixels(const char* name, float area, int count)
{
    m_SourcePixels.Add(name, static_cast<float>(count) * area);
}

std::string CFillrateStatistics::FormatReport() const
{
    std::string text = "==== Fillrate statistics ===\n";
    m_Particles.AppendReport(text);
    text += "\n==== Source pixels usage statistics ===\n";
    m_SourcePixels.AppendReport(text);
    return text;
}

bool CFillrateStatistics::WriteReport() const
{
    // Into the user's own data folder: a fixed name in the shared temporary folder
    // could be a link planted by another user.
    const std::u16string folder = GetCrashDumpFolder();
    if (folder.empty()) {
        core::CLog::Instance().Print("particle", core::LogWarning, "fill-rate report not written: no data folder");
        return false;
    }
    const std::string path = core::WideToUtf8(folder) + "/" + kReportName;
    const std::string text = FormatReport();
    std::string error;
    if (!platform::WriteFileAtomically(path, text.data(), text.size(), error)) {
        core::CLog::Instance().Print("particle", core::LogError, "fill-rate report not written: %s", error.c_str());
        return false;
    }
    core::CLog::Instance().Print("particle", core::LogInfo, "fill-rate report written to %s", path.c_str());
    return true;
}

void CFillrateStatistics::CSeries::Add(const char* name, float amount)
{
    const Name key(name ? name : "");
    // Repeated adds under one name skip the map search. The kept iterator stays valid because map
    // insertions do not disturb it and no entry is erased.
    if (m_Last == m_Entries.end() || !(m_Last->first == key))
        m_Last = m_Entries.try_emplace(key).first; // new entries start at zero
    m_Last->second[0] += amount;
    m_Total[0] += amount;
}

void CFillrateStatistics::CSeries::NextFrame()
{
    const auto shift = [](History& history) {
        // Moving from the back keeps each value until it has been copied; going forward would
        // spread slot 0 over the whole history.
        std::move_backward(history.begin(), history.end() - 1, history.end());
        history[0] = 0.0f;
    };
    shift(m_Total);
    for (auto& entry : m_Entries)
        shift(entry.second);
}

float CFillrateStatistics::CSeries::Average(const History& history)
{
    float sum = 0.0f;
    for (const float value : history)
        sum += value;
    // The divisor is 32 even before 32 frames have passed, and slot 0 counts while still filling:
    // 3200 in a single frame gives 100.
    return sum / kFrames;
}

void CFillrateStatistics::CSeries::AppendReport(std::string& text) const
{
    std::vector<std::pair<float, const Name*>> rows;
    rows.reserve(m_Entries.size());
    for (const auto& entry : m_Entries)
        rows.emplace_back(Average(entry.second), &entry.first);
    // Equal averages keep the map's name order, so the report does not depend on which name was
    // added first.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& row : rows)
        text += core::FormatString("%30s - %.0f\n", row.second->GetText(), row.first);
}

} // namespace kt::diag
