/*
 * Adds texts to the shared store and clears out the unused ones, keeping the byte totals that
 * decide when a sweep is due.
 */
#include "core/settings/SharedTextTable.h"

#include "core/diag/Log.h"

namespace kt::core {
namespace {

// The extra byte is the terminator; AddRef and Release must count the same way.
size_t BytesOf(const CSharedTextTable::Entry& entry)
{
    return entry.first.size() + 1;
}

} // namespace

CSharedTextTable::CSharedTextTable()
{
    // The table's own reference keeps the empty text.
    m_Empty = Intern({});
    // Set by hand, as AddRef skips the empty entry.
    m_Empty->second = 1;
    m_ReferencedBytes += 1;
}

// The caller must AddRef the result before any Release, which could sweep it. Map nodes don't
// move, so the pointer outlives other insertions and removals.
CSharedTextTable::Entry* CSharedTextTable::Intern(std::string_view text)
{
    Set& set = m_Sets[SetIndexOf(text.size())];
    auto found = set.find(text);
    if (found != set.end())
        return &*found;
    auto inserted = set.emplace(std::string(text), 0u).first;
    m_TotalBytes += BytesOf(*inserted);
    return &*inserted;
}

// Release starts this when, say, 600 of 5000 bytes are unused: 12 percent is over the limit of 10.
void CSharedTextTable::Sweep()
{
    CLog::Instance().Print("core", LogTrace, "CSettingsRefCountedConstString strings gc start. bytes: %zu",
                           m_TotalBytes);
    for (Set& set : m_Sets) {
        for (auto it = set.begin(); it != set.end();) {
            if (it->second == 0) {
                // Must precede the erase, which destroys the entry.
                m_TotalBytes -= BytesOf(*it);
                it = set.erase(it);
            } else {
                ++it;
            }
        }
    }
    CLog::Instance().Print("core", LogTrace, "CSettingsRefCountedConstString strings gc end. bytes: %zu",
                           m_TotalBytes);
}

} // namespace kt::core
