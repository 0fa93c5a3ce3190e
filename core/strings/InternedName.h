#pragma once
#include "core/strings/NameString.h"

#include <cstddef>
#include <cstdint>

namespace kt::core {

// A narrow name with one shared copy per distinct text, so widget ids and similar names
// compare by pointer. Shared copies are never freed; interning is safe from any thread.
class CInternedName {
public:
    // The empty name.
    CInternedName();
    template <uint16_t N>
    explicit CInternedName(const CNameString<char, N>& name)
        : m_Name(Intern(name.GetText(), name.GetLength(), name.UpdateHash()))
    {
    }

    const char* GetText() const { return reinterpret_cast<const char*>(m_Name + 1); }
    size_t GetLength() const { return m_Name->Length; }
    size_t GetCapacity() const { return m_Name->Capacity; }
    uint16_t GetHash() const { return m_Name->Hash; }
    bool IsEmpty() const { return m_Name->Length == 0; }

    bool operator==(const CInternedName& other) const { return m_Name == other.m_Name; }
    bool operator!=(const CInternedName& other) const { return m_Name != other.m_Name; }

private:
    static const NameHeader* Intern(const char* text, size_t length, uint16_t hash);

    // A name header followed by its characters, laid out as a name string whose
    // capacity is the text's length + 1 (at least 2).
    const NameHeader* m_Name;
};

} // namespace kt::core
