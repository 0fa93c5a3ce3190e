#pragma once
#include "graphics/image/ImageBuffer.h"

#include <cstdint>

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

    // Copies up to count bytes from the read position on; the number copied.
    uint32_t ReadBytes(void* out, uint32_t count);
    uint32_t GetPosition() const { return m_Position; }
    uint32_t GetRemaining() const { return m_Size - m_Position; }
    const uint8_t* GetCursor() const { return m_Data + m_Position; }
    void Advance(uint32_t count) { m_Position += count < GetRemaining() ? count : GetRemaining(); }

protected:
    void Attach(const uint8_t* data, uint32_t size);

private:
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
};

} // namespace kt::misc::imagelib
