/*
 * Tests a binary dump before its records are read in place, and words what is wrong with it.
 * CheckDumpHeader serves a dump with a fixed header, while Run checks alignment and magic and then
 * has the derived class's CheckTopRecord walk the records from byte 4. The first failure ends the
 * walk.
 */
#include "core/decl/DumpRecordCheck.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace kt::core {

std::string DescribeCutShort(uint64_t size, const std::string& what, uint64_t from, uint64_t to)
{
    char bytes[96];
    std::snprintf(bytes, sizeof(bytes), " (bytes %llu to %llu); the file is cut short",
                  static_cast<unsigned long long>(from), static_cast<unsigned long long>(to));
    // Size 100 with bytes 80 to 120 is "inside"; size 80 or less is "before", as none of those
    // bytes is there.
    return "it ends at byte " + std::to_string(size) + (size > from ? ", inside " : ", before ") + what + bytes;
}

bool CheckDumpHeader(const CByteReader& dump, const char* letters, uint8_t version, uint64_t headerSize,
                     std::string& problem)
{
    const uint8_t magic[4] = {uint8_t(letters[0]), uint8_t(letters[1]), uint8_t(letters[2]), version};
    // A file under 4 bytes is compared as far as it goes, so "PA" for PAR is told as cut short,
    // not as another kind.
    const size_t have = dump.GetSize() < 4 ? dump.GetSize() : 4;
    if (have == 0 || std::memcmp(dump.GetData(), magic, have) != 0) {
        problem = "no " + std::string(letters, 3) + " " + std::to_string(version) + " header";
        return false;
    }
    if (dump.Contains(0, headerSize))
        return true;
    problem = DescribeCutShort(dump.GetSize(), "its header", 0, headerSize);
    return false;
}

bool CDumpRecordCheck::Run()
{
    if (reinterpret_cast<uintptr_t>(m_Image.GetData()) % 4 != 0)
        return Fail(0, "the image is not 4-byte aligned");
    const uint8_t* header = m_Image.At(0, 4);
    if (!header || std::memcmp(header, m_Letters, 3) != 0 || header[3] != m_Version) {
        char what[32];
        std::snprintf(what, sizeof(what), "no \"%.3s\" %d header", m_Letters, int(m_Version));
        return Fail(0, what);
    }
    uint64_t at = 4;
    // CheckTopRecord has to move at forward whenever it returns true, or this loop would not end.
    while (at < m_Image.GetSize()) {
        if (!CheckTopRecord(at))
            return false;
    }
    return true;
}

bool CDumpRecordCheck::Fail(uint64_t at, const char* what)
{
    char text[160];
    std::snprintf(text, sizeof(text), "%s (at byte %llu)", what, static_cast<unsigned long long>(at));
    m_Problem = text;
    return false;
}

} // namespace kt::core
