#include "graphics/image/ImageDecoder.h"

#include "core/fs/FileSystem.h"

#include <cstring>

namespace kt::misc::imagelib {

bool CImageDecoder::ReadHeader(const uint8_t*, uint32_t, int&, int&)
{
    return false;
}

bool CImageDecoder::Decode(const uint8_t*, uint32_t, CImageBuffer&)
{
    return false;
}

bool CImageDecoder::QueryFile(const char* path, int& width, int& height)
{
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    const uint8_t* bytes = path ? files.ReadFile(path, size) : nullptr;
    if (!bytes)
        return false;
    const bool read = ReadHeader(bytes, size, width, height);
    files.ReleaseFile(bytes);
    return read;
}

bool CImageDecoder::LoadFile(const char* path, CImageBuffer& buffer)
{
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    const uint8_t* bytes = path ? files.ReadFile(path, size) : nullptr;
    if (!bytes)
        return false;
    const bool decoded = Decode(bytes, size, buffer);
    files.ReleaseFile(bytes);
    return decoded;
}

void CImageDecoder::Attach(const uint8_t* data, uint32_t size)
{
    m_Data = data;
    m_Size = data ? size : 0;
    m_Position = 0;
}

uint32_t CImageDecoder::ReadBytes(void* out, uint32_t count)
{
    const uint32_t copied = count < GetRemaining() ? count : GetRemaining();
    if (copied)
        std::memcpy(out, m_Data + m_Position, copied);
    m_Position += copied;
    return copied;
}

} // namespace kt::misc::imagelib
