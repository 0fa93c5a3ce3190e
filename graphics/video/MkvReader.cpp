/*
 * Serves a stretch of a stdio stream to the WebM parser, with two kinds of access over one handle.
 * The positioned Read checks the range, seeks if it must and reads; the sequential Read and Skip
 * keep a position of their own and clip requests at the end of the stretch. Opening by path
 * measures the file and hands the stream to the other Open, which refuses a reader already open,
 * so Close comes before reuse.
 */
#include "graphics/video/MkvReader.h"

#include "core/fs/PathFunctions.h"

#include <algorithm>

namespace kt::graphics {

KTMkvReader::~KTMkvReader() { Close(); }

int KTMkvReader::Open(FILE* stream, int64_t offset, int64_t size)
{
    // On -1 the stream has not been taken and still belongs to the caller.
    if (!stream || m_Stream || offset < 0 || size < 0)
        return -1;
    m_Stream = stream;
    m_Base = offset;
    m_Length = size;
    m_Position = 0;
    // The stream may stand anywhere when it is handed over, so the first read has to seek.
    m_StreamAt = -1;
    return 0;
}

int KTMkvReader::Open(const char* path)
{
    if (!path || m_Stream)
        return -1;
    FILE* stream = core::OpenFileA(path, "rb");
    if (!stream)
        return -1;
    if (std::fseek(stream, 0, SEEK_END) != 0) {
        std::fclose(stream);
        return -1;
    }
    const long length = std::ftell(stream);
    if (length < 0) {
        std::fclose(stream);
        return -1;
    }
    return Open(stream, 0, length);
}

void KTMkvReader::Close()
{
    if (m_Stream)
        std::fclose(m_Stream);
    m_Stream = nullptr;
    m_Length = 0;
    m_Base = 0;
    m_Position = 0;
    m_StreamAt = -1;
}

int KTMkvReader::Read(int64_t position, int64_t length, uint8_t* destination)
{
    if (!m_Stream || position < 0 || length < 0)
        return -1;
    if (length == 0)
        return 0;
    // Compared by subtraction so that position + length cannot overflow: in a video of 100 bytes,
    // 20 bytes at 90 are refused because 20 > 10.
    if (position >= m_Length || length > m_Length - position || !destination)
        return -1;
    if (position != m_StreamAt && std::fseek(m_Stream, long(m_Base + position), SEEK_SET) != 0) {
        m_StreamAt = -1;
        return -1;
    }
    if (std::fread(destination, 1, size_t(length), m_Stream) != size_t(length)) {
        m_StreamAt = -1;
        return -1;
    }
    m_StreamAt = position + length;
    return 0;
}

int KTMkvReader::Length(int64_t* total, int64_t* available) const
{
    if (!m_Stream)
        return -1;
    if (total)
        *total = m_Length;
    if (available)
        *available = m_Length;
    return 0;
}

webm::Status KTMkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* read)
{
    *read = 0;
    const int64_t left = m_Length - int64_t(m_Position);
    if (!m_Stream || left <= 0)
        return webm::Status(webm::Status::kEndOfFile);
    // With 10 bytes left, a request for 16 gives 10 and kOkPartial. A failed read is reported as
    // the end of the file and leaves the position unmoved.
    const int64_t n = std::min<int64_t>(int64_t(count), left);
    if (Read(int64_t(m_Position), n, buffer) != 0)
        return webm::Status(webm::Status::kEndOfFile);
    m_Position += uint64_t(n);
    *read = uint64_t(n);
    return webm::Status(uint64_t(n) == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status KTMkvReader::Skip(std::uint64_t count, std::uint64_t* skipped)
{
    *skipped = 0;
    const int64_t left = m_Length - int64_t(m_Position);
    if (!m_Stream || left <= 0)
        return webm::Status(webm::Status::kEndOfFile);
    const uint64_t n = std::min<uint64_t>(count, uint64_t(left));
    // Only the position moves; the next Read finds that it differs from m_StreamAt and seeks then.
    m_Position += n;
    *skipped = n;
    return webm::Status(n == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

} // namespace kt::graphics
