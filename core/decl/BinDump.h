#pragma once
#include "core/fs/FileSystem.h"
#include "core/io/ByteReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kt::core {

// The block of a declaration dump: borrowed read-only from the file system (a pack or a
// disk mapping) or built in memory from the XML source and owned.
//
// Every dump starts with a 4-byte magic: three upper-case letters and a version byte
// ("CLP" 2, "PAR" 1, "TEX" 1, "APH" 1), or four letters ("SNDS"). Numbers are
// little-endian, offsets count from the start of the dump, names are whole name strings
// with their hash filled in, and named tables are sorted by name in byte order.
// A dump comes from a file: its reader checks it with Verify before using it.
class CBinDump {
public:
    CBinDump() = default;
    ~CBinDump() { Release(); }
    CBinDump(CBinDump&& other) noexcept;
    CBinDump& operator=(CBinDump&& other) noexcept;
    CBinDump(const CBinDump&) = delete;
    CBinDump& operator=(const CBinDump&) = delete;

    // Borrows the dump file from the file system; false (and empty) when it is missing
    // or cannot be read; whyNot (when given) then says why a file that is there cannot.
    bool Load(const char* fileName, SUnreadFile* whyNot = nullptr);
    // Takes a block built in memory.
    void Adopt(std::vector<uint8_t> bytes);
    // The dump file when present, otherwise the block build makes from the XML source.
    // False when neither gives a block.
    bool LoadOrBuild(const char* fileName, const std::function<bool(std::vector<uint8_t>&)>& build);
    // Copies a block that does not start 4-byte aligned into one of its own, so that its
    // records can be read in place.
    void AlignForRecords();
    // Frees an owned block or gives a borrowed one back to the file system.
    void Release();

    const uint8_t* GetBytes() const { return m_Bytes; }
    uint32_t GetSize() const { return m_Size; }
    bool IsOwned() const { return m_Owned; }
    bool IsEmpty() const { return m_Bytes == nullptr; }
    CByteReader GetReader() const { return CByteReader(m_Bytes, m_Size); }

    // The magic of three letters and a version byte.
    bool HasMagic(const char* letters, uint8_t version) const;
    // A four-letter magic ("SNDS").
    bool HasMagic(const char* fourLetters) const;

    // Checks the block before anything reads it: magic, counts, offsets and names, as
    // the kind's check says. A block that fails is logged with the file name and what is
    // wrong, and released; the caller then takes its kind's fallback.
    using Check = std::function<bool(const CByteReader& dump, std::string& problem)>;
    bool Verify(const char* fileName, const Check& check);
    // What the last failed Verify logged ("<file> is damaged: <what>"); empty otherwise.
    const std::string& GetProblem() const { return m_Problem; }
    // Its parts: the file as it was read, and "is damaged: <what>".
    const std::string& GetProblemFile() const { return m_ProblemFile; }
    std::string GetProblemWhat() const
    {
        return m_Problem.substr(m_ProblemFile.empty() ? 0 : m_ProblemFile.size() + 1);
    }

    // Saves the block as a dump file, readable as the umask allows; false with a log
    // line on failure.
    bool WriteToFile(const char* path) const;

private:
    const uint8_t* m_Bytes = nullptr;
    uint32_t m_Size = 0;
    bool m_Owned = false;
    std::vector<uint8_t> m_Storage; // the owned block
    std::string m_Problem;
    std::string m_ProblemFile;
    // The name told for a block loaded from a file (a pack entry, a language copy), kept
    // when the block is copied to align it.
    std::string m_NameRead;
};

// base + a byte offset stored in a dump.
inline const uint8_t* OffsetPointer(const void* base, uint32_t offset)
{
    return static_cast<const uint8_t*>(base) + offset;
}

// The characters of the name string at name (after its 8-byte header).
inline const char* NameText(const void* name)
{
    return static_cast<const char*>(name) + 8;
}

} // namespace kt::core
