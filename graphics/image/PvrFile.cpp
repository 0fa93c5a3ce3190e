/*
 * Loads PVR textures, plain or LZO-packed, and hands their level-0 texels to a texture. Opening
 * borrows the file's bytes from the file system, unpacks them when the name asks for it, checks
 * the header and keeps a pointer to the texels right behind it. That pointer leads into either the
 * borrowed file or the unpacker's buffer, so it must not be used once the object is closed, parsed
 * again or destroyed.
 */
#include "graphics/image/PvrFile.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "graphics/Texture.h"
#include "graphics/TextureFormat.h"
#include "graphics/image/ImageBuffer.h"

#include <algorithm>
#include <cstring>

namespace kt::graphics {
namespace {

// Room for the rounding of the smallest mip-map levels to whole blocks.
constexpr uint64_t kPvrMipSlack = 4096;

bool Refuse(const char* name, const char* why)
{
    core::CLog::Instance().Print("texman", core::LogError, "%s: %s", name ? name : "pvr", why);
    return false;
}

} // namespace

// Pixel types 2 and 19 are both RGB 565 and share id 5; the loading functions below treat 0 as a
// failure.
int PvrFormatId(uint32_t pixelType)
{
    switch (pixelType) {
    case 0: return 3;   // ARGB 4444
    case 1: return 6;   // ARGB 1555
    case 2: return 5;   // RGB 565
    case 5: return 1;   // ARGB 8888
    case 16: return 4;  // RGBA 4444
    case 17: return 7;  // RGBA 5551
    case 18: return 2;  // RGBA 8888
    case 19: return 5;  // RGB 565
    case 24: return 9;  // PVRTC 2 bits
    case 25: return 8;  // PVRTC 4 bits
    case 32: return 11; // DXT1
    case 34: return 13; // DXT3
    case 36: return 15; // DXT5
    case 54: return 10; // ETC
    default: return 0;
    }
}

uint64_t TexelDataSize(int formatId, uint32_t width, uint32_t height)
{
    const uint64_t bits = static_cast<uint64_t>(BitsPerPixel(formatId));
    // A block covers 16 texels and so takes 16 * bits / 8 = bits * 2 bytes. A 5 x 5 texture at 4
    // bits needs 2 x 2 blocks of 8 bytes, 32 in all.
    if (IsBlockFormat(formatId)) // whole 4 x 4 blocks
        return ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4) * bits * 2;
    // Each row is rounded up to whole bytes before the height multiplies it: 3 texels at 4 bits
    // take 2 bytes a row.
    return (bits * width + 7) / 8 * height;
}

bool CPvrFile::Open(const char* path, uint32_t maxUnpacked)
{
    Close();
    if (!path || !*path)
        return false;
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    m_File = files.ReadFile(path, size);
    if (!m_File)
        return false;
    // Named as the file read: a language copy, an entry of a pack.
    const std::string name = core::CFileSystem::NameOfRead(m_File, path);
    return Parse(m_File, size, std::strstr(path, ".pvrlzo") != nullptr, name.c_str(), maxUnpacked);
}

bool CPvrFile::Parse(const uint8_t* bytes, uint32_t size, bool packed, const char* name, uint32_t maxUnpacked)
{
    // The borrowed file is not released here, because Open passes its bytes in as the input.
    m_Unpacker.Release();
    m_Texels = nullptr;
    m_TexelBytes = 0;
    if (packed) {
        if (!m_Unpacker.Unpack(bytes, size, name, maxUnpacked))
            return false;
        // From here on the size checks and the texel pointer refer to the unpacked bytes, which
        // the unpacker keeps until its Release.
        bytes = m_Unpacker.GetData();
        size = m_Unpacker.GetSize();
    }
    if (!bytes || size < sizeof(SPvrHeader))
        return Refuse(name, "too short for a PVR header");
    // Copying the header out puts no alignment demand on the caller's bytes.
    std::memcpy(&m_Header, bytes, sizeof(m_Header));
    if (std::memcmp(m_Header.Tag, "PVR!", 4) != 0)
        return Refuse(name, "no PVR tag");
    if (m_Header.Width > misc::imagelib::kMaxImageSide || m_Header.Height > misc::imagelib::kMaxImageSide)
        return Refuse(name, "texture too large");
    m_Texels = bytes + sizeof(SPvrHeader);
    m_TexelBytes = size - uint32_t(sizeof(SPvrHeader));
    return true;
}

void CPvrFile::Close()
{
    m_Unpacker.Release();
    if (m_File)
        core::CFileSystem::Instance().ReleaseFile(m_File);
    m_File = nullptr;
    m_Header = SPvrHeader{};
    m_Texels = nullptr;
    m_TexelBytes = 0;
}

bool ReadPvrLzoHeader(const char* path, int* width, int* height, int* formatId)
{
    int values[3] = {0, 0, 0};
    CPvrFile file;
    // An unsupported pixel type counts as a failed read, so the three outputs stay 0 even though
    // the header was readable.
    const bool read = file.Open(path) && file.GetFormatId() != 0;
    if (read) {
        values[0] = static_cast<int>(file.GetHeader().Width);
        values[1] = static_cast<int>(file.GetHeader().Height);
        values[2] = file.GetFormatId();
    }
    if (width)
        *width = values[0];
    if (height)
        *height = values[1];
    if (formatId)
        *formatId = values[2];
    return read;
}

bool LoadPvrTexture(const char* path, CTexture* texture)
{
    if (!path || !*path || !texture)
        return false;
    // The file may hold no more than the texture's texels and their mip-maps (which
    // never double it), so a damaged trailer cannot make us allocate more.
    const uint64_t texels = TexelDataSize(texture->GetFormat(), texture->GetWidth(), texture->GetHeight());
    // This bounds packed files only. A 256 x 256 texture at 32 bits has 262144 texel bytes, which
    // allows 52 + 524288 + 4096 = 528436 unpacked bytes.
    const uint64_t most = sizeof(SPvrHeader) + 2 * texels + kPvrMipSlack;
    CPvrFile file;
    // The minimum is taken in 64 bits, so the cast cannot wrap a large limit to a small one.
    if (!file.Open(path, static_cast<uint32_t>(std::min<uint64_t>(most, kMaxPvrFileSize))))
        return false;
    const int format = file.GetFormatId();
    if (format == 0)
        return false;
    if (format != texture->GetFormat())
        return Refuse(path, "the file's format differs from the texture's");
    const SPvrHeader& header = file.GetHeader();
    // UploadPixels gets no byte count, so this comparison is what ties the stated size to the
    // bytes present. More bytes than needed are fine, since mip-maps may follow level 0.
    if (TexelDataSize(format, header.Width, header.Height) > file.GetTexelBytes())
        return Refuse(path, "fewer texel bytes than the header states");
    return texture->UploadPixels(file.GetTexels(), static_cast<int>(header.Width), static_cast<int>(header.Height));
}

} // namespace kt::graphics
