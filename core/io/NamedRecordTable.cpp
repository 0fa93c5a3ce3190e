/*
 * Checks and searches name-sorted records directly in a file's bytes, copying out only the name
 * headers. Check has to succeed first: it proves that the table lies inside the buffer, that the
 * names are terminated and that they ascend. The lookups rely on this, since GetName forms
 * pointers without bounds tests and strcmp needs the terminator. Find is one binary search for an
 * exact name, and FindPrefixRange uses two to find both ends of a run.
 */
#include "core/io/NamedRecordTable.h"

#include "core/strings/NameString.h"
#include "core/text/Format.h"

#include <cstring>

namespace kt::core {

bool IsStoredNameValid(const CByteReader& file, uint64_t offset, uint16_t capacity)
{
    NameHeader header;
    // The range covers the header and the full capacity, so the text scan below cannot leave the
    // buffer.
    if (capacity == 0 || !file.Contains(offset, sizeof(NameHeader) + uint64_t(capacity)) || !file.Read(offset, header))
        return false;
    if (header.Capacity != capacity || header.Length >= capacity || header.Hash == 0)
        return false;
    const char* text = reinterpret_cast<const char*>(file.GetData() + offset + sizeof(NameHeader));
    // One comparison proves two things: no zero comes before Length, and one stands at it.
    // Unterminated text gives capacity, which Length cannot equal here.
    return ::strnlen(text, capacity) == header.Length;
}

bool IsTableInside(const CByteReader& file, uint64_t offset, uint64_t count, uint64_t recordSize)
{
    // Dividing first catches a product that would wrap: 2^60 records of 16 bytes would multiply to
    // 0 and pass as an empty table.
    if (recordSize != 0 && count > UINT64_MAX / recordSize)
        return false;
    return file.Contains(offset, count * recordSize);
}

bool NamedRecordTable::Check(const CByteReader& file, std::string& problem) const
{
    // Keeps each name within its own record, so the table's bounds cover the names too. The sum is
    // made in 64 bits and cannot wrap.
    if (uint64_t(nameOffset) + sizeof(NameHeader) + capacity > recordSize) {
        problem = "the name does not fit its record";
        return false;
    }
    if (!IsTableInside(file, offset, count, recordSize)) {
        problem = FormatString("%u records of %u bytes at offset %llu do not fit the file", count, recordSize,
                               static_cast<unsigned long long>(offset));
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = GetRecordOffset(i) + nameOffset;
        if (!IsStoredNameValid(file, at, capacity)) {
            NameHeader header{};
            file.Read(at, header);
            problem = FormatString(header.Hash == 0 ? "record %u has no name hash" : "record %u has a malformed name", i);
            return false;
        }
        // Comparing neighbours is enough to prove the whole order. Equal names pass, so with
        // duplicates Find returns whichever it probes first. Both texts are already validated
        // here, which strcmp needs.
        if (i > 0 && std::strcmp(GetName(file, i - 1), GetName(file, i)) > 0) {
            problem = FormatString("record %u (%s) is out of order", i, GetName(file, i));
            return false;
        }
    }
    return true;
}

const char* NamedRecordTable::GetName(const CByteReader& file, uint32_t index) const
{
    return reinterpret_cast<const char*>(file.GetData() + GetRecordOffset(index) + nameOffset + sizeof(NameHeader));
}

uint32_t NamedRecordTable::Find(const CByteReader& file, const char* name, uint32_t first, uint32_t end) const
{
    if (!name || first > end || end > count)
        return kNotFound;
    const size_t length = ::strnlen(name, capacity);
    // The terminator takes one place: a capacity of 32 allows names of up to 31 bytes.
    if (length >= capacity)
        return kNotFound;
    // The hash only speeds up the equality test. The records are ordered by text, so it cannot
    // steer the search.
    const uint16_t hash = namestr::ComputeHash(name, length, 1);
    uint32_t low = first;
    uint32_t high = end;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const NameHeader header = file.Get<NameHeader>(GetRecordOffset(middle) + nameOffset);
        const char* text = GetName(file, middle);
        // Length and stored hash first: most probes never touch the text.
        if (header.Length == length && header.Hash == hash && std::memcmp(text, name, length) == 0)
            return middle;
        if (std::strcmp(text, name) > 0)
            high = middle;
        else
            low = middle + 1;
    }
    return kNotFound;
}

uint32_t NamedRecordTable::FindPrefixRange(const CByteReader& file, const char* prefix, uint32_t& first,
                                           uint32_t& end) const
{
    first = end = 0;
    if (!prefix)
        return 0;
    // An empty prefix matches every name and gives the whole table.
    const size_t length = std::strlen(prefix);
    // Names that start with the prefix sort together, right after the names below it.
    uint32_t low = 0;
    uint32_t high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (std::strcmp(GetName(file, middle), prefix) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // The first search stopped at the first name not below the prefix. For "ab", "car", "cat",
    // "dog" and the prefix "ca" that is 1; the second search stops at 3, giving the run [1, 3) of
    // length 2.
    const uint32_t runStart = low;
    high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        // Only the prefix's length is compared, so names starting with it count as equal and are
        // stepped over.
        if (std::strncmp(GetName(file, middle), prefix, length) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low > runStart) {
        first = runStart;
        end = low;
    }
    return end - first;
}

} // namespace kt::core
