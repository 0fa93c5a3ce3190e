#pragma once
#include "graphics/image/ImageBuffer.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kt::misc::imagelib {

// A picture decoder over bytes held in memory. The files come whole from the file
// system; the library's read callbacks take them from the read position on.
class CImageDecoder {
public:
    virtual ~CImageDecoder() = default;

    // The picture size from the file bytes.
    virtual bool ReadHeader(const uint8_t* data, uint32_t size, int& width, int& height);
    // Reads the file through the file system and gives its ReadHeader.
    virtual bool QueryFile(const char* path, int& width, int& height);
    // The pixels; the buffer is left empty on failure.
    virtual bool Decode(const uint8_t* data, uint32_t size, CImageBuffer& buffer);
    // Reads the file through the file system and decodes it.
    virtual bool LoadFile(const char* path, CImageBuffer& buffer);
    // Why the latest QueryFile or LoadFile failed: the name of the file read (the language
    // copy when that was read) and what is wrong with it: "is missing", "is empty", "is a
    // folder", "cannot be read: ...", "is cut short", "is not a PNG picture", ...
    const std::string& GetProblem() const { return m_Problem; }

    // Copies up to count bytes from the read position on; the number copied.
    uint32_t ReadBytes(void* out, uint32_t count);
    uint32_t GetPosition() const { return m_Position; }
    uint32_t GetRemaining() const { return m_Size - m_Position; }
    const uint8_t* GetCursor() const { return m_Data + m_Position; }
    void Advance(uint32_t count) { m_Position += count < GetRemaining() ? count : GetRemaining(); }

protected:
    void Attach(const uint8_t* data, uint32_t size);
    // What is wrong with the bytes being read, said after the file's name.
    void SetProblem(std::string what) { m_What = std::move(what); }

private:
    // The file's bytes through the file system; null, with the problem told, when there
    // are none.
    const uint8_t* ReadWhole(const char* path, uint32_t& size);
    // The problem of a file whose bytes were read and refused.
    void Refused(const uint8_t* bytes, const char* path);

    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
    std::string m_What;
    std::string m_Problem;
};

} // namespace kt::misc::imagelib
