#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kt::core {

// The process-wide store behind settings values: one entry per distinct text with the
// number of handles using it. Texts nobody uses stay until a sweep removes them.
// Main thread only.
class CSharedTextTable {
public:
    using Set = std::map<std::string, uint32_t, std::less<>>;
    using Entry = Set::value_type;

    // Texts of length 0 to 15 have a set each; longer ones share the last set.
    static constexpr size_t kSetCount = 17;

    static CSharedTextTable& Instance()
    {
        // Never destroyed: handles in static objects release into it at exit.
        static CSharedTextTable* table = new CSharedTextTable;
        return *table;
    }

    // The entry of the text, added unused when new.
    Entry* Intern(std::string_view text);
    // The empty text is held by the table for good, so handles to it are not counted:
    // moved-from and default handles cost nothing.
    void AddRef(Entry* entry)
    {
        if (entry == m_Empty)
            return;
        if (entry->second++ == 0)
            m_ReferencedBytes += entry->first.size() + 1;
    }
    // May sweep every unused entry (see NeedsSweep).
    void Release(Entry* entry)
    {
        if (entry == m_Empty)
            return;
        if (--entry->second == 0)
            m_ReferencedBytes -= entry->first.size() + 1;
        if (NeedsSweep())
            Sweep();
    }

    // The entry of the empty text, which is never swept.
    Entry* Empty() const { return m_Empty; }

    // Sums of (length + 1) over all entries and over the used ones.
    size_t GetTotalBytes() const { return m_TotalBytes; }
    size_t GetReferencedBytes() const { return m_ReferencedBytes; }

    static size_t SetIndexOf(size_t length) { return length < kSetCount - 1 ? length : kSetCount - 1; }

    CSharedTextTable(const CSharedTextTable&) = delete;
    CSharedTextTable& operator=(const CSharedTextTable&) = delete;

private:
    CSharedTextTable();

    // More than kSweepMinBytes held and over a tenth of them unused.
    bool NeedsSweep() const
    {
        return m_TotalBytes > kSweepMinBytes &&
               (m_TotalBytes - m_ReferencedBytes) * 100 / m_TotalBytes > kSweepUnusedPercent;
    }
    void Sweep();

    static constexpr size_t kSweepMinBytes = 4096;
    static constexpr size_t kSweepUnusedPercent = 10;

    Set m_Sets[kSetCount];
    size_t m_TotalBytes = 0;
    size_t m_ReferencedBytes = 0;
    Entry* m_Empty = nullptr;
};

} // namespace kt::core
