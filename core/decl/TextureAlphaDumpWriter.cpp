/*
 * Packs transparency masks into one dump: a header, a table of entries sorted by name, then the
 * run data. All masks are checked before anything is written, so a refusal leaves the caller's
 * dump untouched. The table is written twice, first to reserve its place and then entry by entry
 * once the place of each mask's runs is known.
 */
#include "core/decl/TextureAlphaDumpWriter.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/TextureDumpFormat.h"

#include <algorithm>

namespace kt::core {
namespace {

// Maps a position in stored order to the row-by-row index. In column order with width 3 and height
// 2, position 3 is (3 % 2) * 3 + 3 / 2 = 4, the pixel at x 1, y 1.
uint8_t ValueAt(const SAlphaMask& mask, uint64_t position)
{
    // Column order walks down each column in turn.
    const uint64_t index =
        mask.ColumnOrder ? (position % mask.Height) * mask.Width + position / mask.Height : position;
    return mask.Values[index] ? 1 : 0;
}

std::vector<uint16_t> EncodeRuns(const SAlphaMask& mask)
{
    std::vector<uint16_t> runs;
    const uint64_t count = mask.Values.size();
    uint64_t position = 0;
    while (position < count) {
        const uint8_t value = ValueAt(mask, position);
        uint64_t length = 1;
        // The mask is also the longest run, so a length never spills into the value bit; a longer
        // stretch becomes several runs of the same value.
        while (position + length < count && length < kAlphaRunLengthMask && ValueAt(mask, position + length) == value)
            ++length;
        runs.push_back(uint16_t(length | (value ? kAlphaRunValueBit : 0)));
        position += length;
    }
    return runs;
}

} // namespace

bool BuildTextureAlphaDump(std::vector<SAlphaMask> masks, std::vector<uint8_t>& dump, std::string& error)
{
    // Sorting also puts equal names side by side, so comparing with the previous mask finds every
    // duplicate.
    std::sort(masks.begin(), masks.end(), [](const SAlphaMask& a, const SAlphaMask& b) { return a.Name < b.Name; });
    std::vector<SAlphaEntry> entries(masks.size());
    for (size_t i = 0; i < masks.size(); ++i) {
        const SAlphaMask& mask = masks[i];
        if (i > 0 && masks[i - 1].Name == mask.Name) {
            error = "two masks named " + mask.Name;
            return false;
        }
        if (!MakeDumpName(mask.Name, entries[i].Name)) {
            error = "mask name too long: " + mask.Name;
            return false;
        }
        // Without the cast the two sides would multiply as int, which 65535 x 65535 overflows.
        if (mask.Values.size() != size_t(mask.Width) * mask.Height) {
            error = "mask " + mask.Name + " does not hold width x height values";
            return false;
        }
    }
    CBinDumpWriter writer("APH", 1);
    const uint32_t count = uint32_t(masks.size());
    writer.Append(&count, sizeof(count));
    const uint32_t table = writer.GetSize();
    for (const SAlphaEntry& entry : entries)
        writer.AppendRecord(entry);
    for (size_t i = 0; i < masks.size(); ++i) {
        const SAlphaMask& mask = masks[i];
        SAlphaEntry& entry = entries[i];
        entry.Width = mask.Width;
        entry.Height = mask.Height;
        entry.Order = mask.ColumnOrder ? 0 : AlphaOrderRows;
        const auto first = mask.Values.begin();
        // Any nonzero value counts as set, so a mix of 1 and 255 is uniform. For an empty mask
        // all_of is true without reading *first, and the empty test below guards the other read.
        const bool uniform =
            std::all_of(first, mask.Values.end(), [&](uint8_t v) { return (v != 0) == (*first != 0); });
        if (uniform) {
            entry.Uniform = 1;
            entry.UniformValue = !mask.Values.empty() && *first ? 1 : 0;
            entry.RunOffset = writer.GetSize();
        } else {
            const std::vector<uint16_t> runs = EncodeRuns(mask);
            entry.RunOffset = writer.Append(runs.data(), runs.size() * sizeof(uint16_t));
            entry.RunSize = uint32_t(runs.size() * sizeof(uint16_t));
        }
        writer.PatchRecord(uint32_t(table + i * sizeof(SAlphaEntry)), entry);
    }
    dump = writer.Take();
    return true;
}

} // namespace kt::core
