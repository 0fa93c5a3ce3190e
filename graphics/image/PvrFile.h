#pragma once
#include "graphics/image/PvrLzo.h"

#include <cstdint>

namespace kt::graphics {

class CTexture;

// The legacy PVR texture header; the texels of level 0 follow it.
struct SPvrHeader {
    uint32_t HeaderSize;
    uint32_t Height;
    uint32_t Width;
    uint32_t MipMapCount;
    uint32_t PixelFormat; // the low 8 bits are the pixel type
    uint32_t DataSize;
    uint32_t BitsPerPixel;
    uint32_t RedMask;
    uint32_t GreenMask;
    uint32_t BlueMask;
    uint32_t AlphaMask;
    char Tag[4]; // "PVR!"
    uint32_t SurfaceCount;
};
static_assert(sizeof(SPvrHeader) == 52);

// The texture format id of a PVR pixel type; 0 for types the program does not take.
int PvrFormatId(uint32_t pixelType);

// Bytes an upload of a texture of that format and size reads; 0 for an unknown format.
uint64_t TexelDataSize(int formatId, uint32_t width, uint32_t height);

// A PVR file in memory: ".pvrlzo" files unpacked, the header checked.
class CPvrFile {
public:
    CPvrFile() = default;
    ~CPvrFile() { Close(); }
    CPvrFile(const CPvrFile&) = delete;
    CPvrFile& operator=(const CPvrFile&) = delete;

    // Reads the file through the file system; a name containing ".pvrlzo" is unpacked.
    // A packed file stating an unpacked size above maxUnpacked is refused unread.
    bool Open(const char* path, uint32_t maxUnpacked = kMaxPvrFileSize);
    // The same over bytes held by the caller, which must outlive the parsed file.
    bool Parse(const uint8_t* bytes, uint32_t size, bool packed, const char* name,
               uint32_t maxUnpacked = kMaxPvrFileSize);
    void Close();

    const SPvrHeader& GetHeader() const { return m_Header; }
    // 0 for an unsupported pixel type.
    int GetFormatId() const { return PvrFormatId(m_Header.PixelFormat & 0xFF); }
    const uint8_t* GetTexels() const { return m_Texels; }
    uint32_t GetTexelBytes() const { return m_TexelBytes; }
    bool IsUnpackedInSharedBuffer() const { return m_Unpacker.UsesSharedBuffer(); }

private:
    const uint8_t* m_File = nullptr; // borrowed from the file system
    CPvrLzoUnpacker m_Unpacker;
    SPvrHeader m_Header{};
    const uint8_t* m_Texels = nullptr;
    uint32_t m_TexelBytes = 0;
};

// The size and format id of a PVR or ".pvrlzo" file; each output may be null and gets
// 0 on failure. False for an unreadable file, a wrong tag or an unsupported pixel type.
bool ReadPvrLzoHeader(const char* path, int* width, int* height, int* formatId);

// Uploads the file's level-0 texels into the texture record; false when the file cannot
// be read, its format is unsupported or differs from the record's, or it holds fewer
// texel bytes than the upload reads.
bool LoadPvrTexture(const char* path, CTexture* texture);

} // namespace kt::graphics
