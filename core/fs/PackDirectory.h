#pragma once
#include "core/io/ByteReader.h"
#include "core/io/NamedRecordTable.h"

#include <cstdint>
#include <string>

namespace kt::core {

// The validated directory of a pack image in memory. Attach checks everything a lookup
// relies on (header, entry count against the size, names, sort order, data ranges), so
// the lookups read the image without further checks.
class CPackDirectory {
public:
    static constexpr uint32_t kNotFound = NamedRecordTable::kNotFound;

    // False, with what is wrong in problem, when the image is not a well-formed pack.
    bool Attach(const uint8_t* bytes, size_t size, std::string& problem);
    void Detach();
    bool IsAttached() const { return m_Image.GetData() != nullptr; }

    const uint8_t* GetBytes() const { return m_Image.GetData(); }
    size_t GetSize() const { return m_Image.GetSize(); }
    uint32_t GetCount() const { return m_Table.count; }

    const char* GetName(uint32_t index) const { return m_Table.GetName(m_Image, index); }
    uint32_t GetDataSize(uint32_t index) const;
    uint32_t GetDataOffset(uint32_t index) const;

    // The index of the entry named exactly name within [first, end), or kNotFound.
    // Entries match on length, stored hash and text; names longer than an entry holds
    // are never found.
    uint32_t Find(const char* name, uint32_t first, uint32_t end) const
    {
        return m_Table.Find(m_Image, name, first, end);
    }
    uint32_t Find(const char* name) const { return m_Table.Find(m_Image, name); }

    // The run [first, end) of entries whose names start with prefix; its length.
    uint32_t FindPrefixRange(const char* prefix, uint32_t& first, uint32_t& end) const
    {
        return m_Table.FindPrefixRange(m_Image, prefix, first, end);
    }

private:
    CByteReader m_Image;
    NamedRecordTable m_Table{};
};

} // namespace kt::core
