#pragma once
#include "core/io/ByteReader.h"

#include <cstdint>
#include <string>

namespace kt::core {

// Tables of fixed-size records stored in files, each record holding a whole name string
// (header with stored hash, then the characters), sorted by name in byte order: the
// pack directory and the named tables of the declaration dumps. Such a file lies in
// read-only memory and may be damaged, so a table is checked whole once (Check) and
// then searched without further checks.
struct NamedRecordTable {
    uint64_t offset;     // of the first record, from the start of the file
    uint32_t count;
    uint32_t recordSize;
    uint32_t nameOffset; // of the name string inside a record
    uint16_t capacity;   // of the name string, terminator included

    static constexpr uint32_t kNotFound = UINT32_MAX;

    // The table lies inside the file, every name is valid (IsStoredNameValid) and the
    // names ascend in byte order; otherwise false with what is wrong in problem.
    bool Check(const CByteReader& file, std::string& problem) const;

    // For a checked table:
    const char* GetName(const CByteReader& file, uint32_t index) const;
    uint64_t GetRecordOffset(uint32_t index) const { return offset + uint64_t(index) * recordSize; }
    // The record within [first, end) equal to name (length, stored hash, text), or
    // kNotFound; a name longer than the capacity holds is never found.
    uint32_t Find(const CByteReader& file, const char* name, uint32_t first, uint32_t end) const;
    uint32_t Find(const CByteReader& file, const char* name) const { return Find(file, name, 0, count); }
    // The run [first, end) of records whose names start with prefix; its length.
    uint32_t FindPrefixRange(const CByteReader& file, const char* prefix, uint32_t& first, uint32_t& end) const;
};

// A whole name string of the capacity at offset: inside the file, its capacity field
// right, its length below the capacity with no zero before it and a zero at it, and a
// stored hash (never 0, since filling it in would write into the file's memory).
bool IsStoredNameValid(const CByteReader& file, uint64_t offset, uint16_t capacity);

// count records of recordSize bytes at offset lie inside the file (overflow-safe).
bool IsTableInside(const CByteReader& file, uint64_t offset, uint64_t count, uint64_t recordSize);

} // namespace kt::core
