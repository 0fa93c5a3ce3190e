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

const uint8_t* CImageDecoder::ReadWhole(const char* path, uint32_t& size)
{
    m_Problem.clear();
    m_What.clear();
    if (!path) {
        m_Problem = "a picture without a name";
        return nullptr;
    }
    core::SUnreadFile unread;
    const uint8_t* bytes = core::CFileSystem::Instance().ReadFile(path, size, &unread);
    if (!bytes)
        m_Problem = unread.Path.empty() ? std::string(path) + " is missing" : unread.Path + " " + unread.What;
    return bytes;
}

void CImageDecoder::Refused(const uint8_t* bytes, const char* path)
{
    m_Problem = core::CFileSystem::NameOfRead(bytes, path) + " " + (m_What.empty() ? "cannot be decoded" : m_What);
}

bool CImageDecoder::QueryFile(const char* path, int& width, int& height)
{
    uint32_t size = 0;
    const uint8_t* bytes = ReadWhole(path, size);
    if (!bytes)
        return false;
    const bool read = ReadHeader(bytes, size, width, height);
    if (!read)
        Refused(bytes, path);
    core::CFileSystem::Instance().ReleaseFile(bytes);
    return read;
}

bool CImageDecoder::LoadFile(const char* path, CImageBuffer& buffer)
{
    uint32_t size = 0;
    const uint8_t* bytes = ReadWhole(path, size);
    if (!bytes)
        return false;
    const bool decoded = Decode(bytes, size, buffer);
    if (!decoded)
        Refused(bytes, path);
    core::CFileSystem::Instance().ReleaseFile(bytes);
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
