#pragma once
#include <cstdint>
#include <memory>

namespace kt::graphics {

// The largest unpacked ".pvrlzo" accepted: an 8192 x 8192 32-bit texture with its mip-maps.
constexpr uint32_t kMaxPvrFileSize = 52 + 8192u * 8192u * 4u / 3u * 4u;
// LZO1X unpacks one byte to at most 255 (a run's length grows by 255 per zero byte).
constexpr uint64_t kLzoMaxExpansion = 256;
// Files unpacking to at most this size share one buffer.
constexpr uint32_t kPvrSharedBufferSize = 0x40000;

// The unpacked PVR file of a ".pvrlzo": LZO1X data in the first (size - 8) bytes, the
// unpacked size in the last 4. Small files unpack into a buffer shared by all calls
// (another is taken while it is in use), larger ones into a buffer of their own.
class CPvrLzoUnpacker {
public:
    CPvrLzoUnpacker() = default;
    ~CPvrLzoUnpacker() { Release(); }
    CPvrLzoUnpacker(const CPvrLzoUnpacker&) = delete;
    CPvrLzoUnpacker& operator=(const CPvrLzoUnpacker&) = delete;

    // False, with a log line naming the file, for a file too short, a stated size of 0,
    // above maxSize (at most kMaxPvrFileSize) or above what the packed bytes can
    // unpack to, and data that does not unpack within the stated size. Nothing is
    // allocated for a refused size.
    bool Unpack(const uint8_t* file, uint32_t size, const char* name, uint32_t maxSize = kMaxPvrFileSize);
    void Release();

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    bool UsesSharedBuffer() const { return m_Shared; }

private:
    std::unique_ptr<uint8_t[]> m_Own;
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    bool m_Shared = false;
};

} // namespace kt::graphics
