#pragma once
#include <webm/reader.h>

#include <cstdint>
#include <cstdio>

namespace kt::graphics {

// A WebM file as the container parser reads it: a plain file, or a stretch of a pack
// file (stream, offset, size). Positions count from the video's first byte. The stream
// is closed with the reader.
class KTMkvReader final : public webm::Reader {
public:
    KTMkvReader() = default;
    ~KTMkvReader() override;
    KTMkvReader(const KTMkvReader&) = delete;
    KTMkvReader& operator=(const KTMkvReader&) = delete;

    // Takes the stream over; -1 for a null stream or a reader already open.
    int Open(FILE* stream, int64_t offset, int64_t size);
    // -1 when the file cannot be opened or measured.
    int Open(const char* path);
    void Close();
    bool IsOpen() const { return m_Stream != nullptr; }

    // Exactly length bytes at the position: 0, or -1 for a negative position or length,
    // a position at or past the end, or a short read. Length 0 reads nothing.
    int Read(int64_t position, int64_t length, uint8_t* destination);
    // The total length into both; -1 when nothing is open.
    int Length(int64_t* total, int64_t* available) const;

    // The parser's sequential view, starting at position 0.
    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* read) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* skipped) override;
    std::uint64_t Position() const override { return m_Position; }

private:
    int64_t m_Length = 0;
    FILE* m_Stream = nullptr;
    int64_t m_Base = 0;
    uint64_t m_Position = 0; // the parser's
    // Where the stream stands after the last read, from the video's first byte; -1 when
    // unknown. The parser reads a byte at a time, and a seek before each would discard the
    // stream's buffer and cost two system calls a byte.
    int64_t m_StreamAt = -1;
};

} // namespace kt::graphics
