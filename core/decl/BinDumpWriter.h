#pragma once
#include "core/strings/NameString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace kt::core {

// Builds a dump block in memory: the magic, then records appended one after another,
// with byte offsets from the start of the block.
class CBinDumpWriter {
public:
    // Three upper-case letters and a version byte ("CLP", 2).
    CBinDumpWriter(const char* letters, uint8_t version);
    // Four letters ("SNDS").
    explicit CBinDumpWriter(const char* fourLetters);

    uint32_t GetSize() const { return static_cast<uint32_t>(m_Bytes.size()); }
    // Zero bytes up to the next multiple of alignment.
    void Align(size_t alignment);
    // The offset the bytes were placed at.
    uint32_t Append(const void* data, size_t size);
    template <typename T>
    uint32_t AppendRecord(const T& record)
    {
        static_assert(std::is_trivially_copyable_v<T>, "records are written byte for byte");
        return Append(&record, sizeof(T));
    }
    // Overwrites a record appended before (such as a header whose offsets are known
    // only later); false when it does not lie inside the block.
    template <typename T>
    bool PatchRecord(uint32_t offset, const T& record)
    {
        static_assert(std::is_trivially_copyable_v<T>, "records are written byte for byte");
        if (offset > m_Bytes.size() || sizeof(T) > m_Bytes.size() - offset)
            return false;
        std::memcpy(m_Bytes.data() + offset, &record, sizeof(T));
        return true;
    }

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};

// A name for a dump: the whole text, its hash filled in. False (name untouched) when the
// text does not fit the capacity less one, since a cut name would name something else.
template <uint16_t N>
bool MakeDumpName(const std::string& text, CNameString<char, N>& name)
{
    if (text.size() >= N || text.find('\0') != std::string::npos)
        return false;
    CNameString<char, N> made;
    made.Assign(text.c_str(), text.size());
    made.UpdateHash();
    name = made;
    return true;
}

// Sorts records by their name in byte order, as dump tables are searched.
template <typename Record, typename NameOf>
void SortByName(std::vector<Record>& records, NameOf nameOf)
{
    std::stable_sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
        return std::strcmp(nameOf(a).GetText(), nameOf(b).GetText()) < 0;
    });
}

} // namespace kt::core
