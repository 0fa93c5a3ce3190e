#pragma once
#include "core/io/ByteReader.h"

#include <cstdint>
#include <string>

namespace kt::core {

// What a dump check says of a file that ends (at size) before the bytes [from, to) of
// what ("clip \"door\"", "its header") that it should hold: where it ends and what it cuts.
std::string DescribeCutShort(uint64_t size, const std::string& what, uint64_t from, uint64_t to);

// The header of a dump, its magic of three letters and a version byte and the rest of
// its headerSize bytes: false with what is wrong (another kind or version, or the file
// cut short inside it).
bool CheckDumpHeader(const CByteReader& dump, const char* letters, uint8_t version, uint64_t headerSize,
                     std::string& problem);

// The walk a dump check makes before its records are read in place: a 4-aligned image
// with a header of three letters and a version byte, then top-level records one after
// another to the end, each of which the kind's check follows into its children. The first
// fault is kept in problem with the byte it was found at.
class CDumpRecordCheck {
public:
    CDumpRecordCheck(const CDumpRecordCheck&) = delete;
    CDumpRecordCheck& operator=(const CDumpRecordCheck&) = delete;

    // False with the first fault in problem.
    bool Run();

protected:
    CDumpRecordCheck(const CByteReader& image, std::string& problem, const char* letters, uint8_t version)
        : m_Image(image), m_Problem(problem), m_Letters(letters), m_Version(version)
    {
    }
    virtual ~CDumpRecordCheck() = default;

    // One top-level record at at, moving at past it; false after a Fail.
    virtual bool CheckTopRecord(uint64_t& at) = 0;

    bool Fail(uint64_t at, const char* what);

    // The record at at when it starts 4-aligned and lies inside end and the image.
    // Every record size is a multiple of 4, so every record starts 4-aligned.
    template <typename T>
    const T* Record(uint64_t at, uint64_t end) const
    {
        if (at % 4 != 0 || at > end || sizeof(T) > end - at || !m_Image.Contains(at, sizeof(T)))
            return nullptr;
        return reinterpret_cast<const T*>(m_Image.GetData() + at);
    }

    const CByteReader& m_Image;
    std::string& m_Problem;

private:
    const char* m_Letters;
    uint8_t m_Version;
};

} // namespace kt::core
