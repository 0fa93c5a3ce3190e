/*
 * Keeps the reference counts right for handles to shared texts. Each constructor acquires an entry
 * and the destructor releases it, so m_Entry is never null and the accessors needn't check it. Any
 * release may sweep unused entries out of the table, which is why the assignments take care over
 * when an entry is interned, acquired and released.
 */
#include "core/settings/SettingsRefCountedConstString.h"

#include <cstdint>
#include <utility>

namespace kt::core {
namespace {

CSharedTextTable& Table()
{
    return CSharedTextTable::Instance();
}

// Returns the entry it has counted, so that a constructor can acquire it within its initializer.
CSharedTextTable::Entry* Acquire(CSharedTextTable::Entry* entry)
{
    Table().AddRef(entry);
    return entry;
}

} // namespace

CSettingsRefCountedConstString::CSettingsRefCountedConstString() : m_Entry(Acquire(Table().Empty()))
{
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(std::string_view text)
    : m_Entry(Acquire(Table().Intern(text)))
{
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const char* text)
    : CSettingsRefCountedConstString(std::string_view(text ? text : ""))
{
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other)
    : m_Entry(Acquire(other.m_Entry))
{
}

// The reference moves over with the pointer. The count stays as it was, since the empty entry
// given to the source isn't counted.
CSettingsRefCountedConstString::CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept
    : m_Entry(std::exchange(other.m_Entry, Acquire(Table().Empty())))
{
}

CSettingsRefCountedConstString::~CSettingsRefCountedConstString()
{
    Table().Release(m_Entry);
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(const CSettingsRefCountedConstString& other)
{
    // Handles on the same entry, self-assignment included, need no change of counts.
    if (m_Entry != other.m_Entry) {
        CSharedTextTable::Entry* entry = Acquire(other.m_Entry);
        Table().Release(m_Entry);
        m_Entry = entry;
    }
    return *this;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(CSettingsRefCountedConstString&& other) noexcept
{
    // The source receives this handle's old text, not the empty one, and that text stays in use
    // until the source lets go of it.
    if (this != &other)
        std::swap(m_Entry, other.m_Entry);
    return *this;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(std::string_view text)
{
    Assign(text);
    return *this;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(const char* text)
{
    Assign(text ? text : "");
    return *this;
}

void CSettingsRefCountedConstString::Assign(std::string_view text)
{
    // The old entry goes first; the text may not point into it, as it may be swept.
    const auto at = reinterpret_cast<uintptr_t>(text.data());
    const auto own = reinterpret_cast<uintptr_t>(m_Entry->first.data());
    // The end is included because an empty view may sit on the terminator. For a handle on
    // "abcdef" given its own "cde", the temporary interns "cde" while "abcdef" is still held, then
    // releases the old entry when it dies.
    if (at >= own && at <= own + m_Entry->first.size()) {
        *this = CSettingsRefCountedConstString(text);
        return;
    }
    Table().Release(m_Entry);
    // Intern must come after the release: a new entry starts with a count of 0, and a sweep in
    // between would remove it.
    m_Entry = Acquire(Table().Intern(text));
}

size_t CSettingsRefCountedConstString::GetTotalBytes()
{
    return Table().GetTotalBytes();
}

size_t CSettingsRefCountedConstString::GetReferencedBytes()
{
    return Table().GetReferencedBytes();
}

} // namespace kt::core

