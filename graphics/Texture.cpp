/*
 * Manages a texture's device object, its optional copy in main memory and its place in a list,
 * shared by the textures, that runs from oldest to newest use. GetDeviceTexture loads on demand
 * and records the use, and the upload and readback paths obtain the device object through it.
 * Releasing that object also gives its bytes back to the texture manager's count and takes the
 * texture off the list.
 */
#include "graphics/Texture.h"

#include "core/time/TimeSystem.h"
#include "graphics/CheckResult.h"
#include "graphics/TextureFormat.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cstring>

namespace kt::graphics {

namespace gpu = platform::gpu;

// The two ends of the use list; both are null while it is empty.
CTexture* CTexture::s_Oldest = nullptr;
CTexture* CTexture::s_Newest = nullptr;

namespace {

// The declaration of every texture made at run time.
const core::STexSurfaceRecord& RuntimeDeclaration()
{
    // One static record serves them all, so its address stays valid for as long as textures point
    // to it.
    static const core::STexSurfaceRecord record{};
    return record;
}

} // namespace

// Sizes are cut to 16 bits, so 65536 would become 0. No device texture is made here; the first
// GetDeviceTexture asks for it.
CTexture::CTexture(int width, int height, int flags)
    : m_Width(static_cast<uint16_t>(width)), m_Height(static_cast<uint16_t>(height)),
      m_Flags(static_cast<uint8_t>(flags)), m_Declaration(&RuntimeDeclaration())
{
}

CTexture::~CTexture()
{
    Destroy();
    // Neighbours in the list hold plain pointers to this object, so it must be out of the list
    // before its memory goes.
    UnlinkLru();
}

void CTexture::SetDeclaration(const core::STexSurfaceRecord* declaration)
{
    m_Declaration = declaration ? declaration : &RuntimeDeclaration();
}

const std::shared_ptr<gpu::CTexture>& CTexture::GetDeviceTexture()
{
    // Loading may still leave no device texture, so callers test the result.
    if (!m_DeviceTexture)
        Load();
    // A record loaded again within the frame that evicted it must rejoin the list, or
    // it could never be evicted again.
    const auto stamp = static_cast<uint32_t>(core::GetFrameTimeStamp());
    // While listed, a texture moves at most once per time stamp; further uses with the same stamp
    // cost no relinking.
    if (m_DeviceTexture && (m_LastUse != stamp || !IsInLru()))
        Touch(stamp);
    return m_DeviceTexture;
}

void CTexture::Load()
{
    CTextureManager::Instance().LoadTextureData(*this);
    m_Flags &= ~FlagNotLoaded;
}

void CTexture::Unload()
{
    ReleaseDeviceTexture();
    m_Flags |= FlagNotLoaded;
}

void CTexture::ReleaseDeviceTexture()
{
    // This return also keeps the memory size from being subtracted twice.
    if (!m_DeviceTexture)
        return;
    m_DeviceTexture.reset();
    // The size must be given back before it is cleared on the next line.
    CTextureManager::Instance().SubMemory(m_MemorySize);
    m_MemorySize = 0;
    UnlinkLru();
    m_CpuCopy.reset();
}

void CTexture::Destroy()
{
    ReleaseDeviceTexture();
    // A copy can exist without a device texture, and then the release above returns before
    // reaching it.
    m_CpuCopy.reset();
}

void CTexture::AllocateCpuCopy()
{
    m_CpuCopy.reset();
    GetDeviceTexture();
    // Widened before multiplying, since two 16-bit sizes can overflow an int product.
    const size_t count = size_t{m_Width} * m_Height;
    // The trailing parentheses fill the new copy with zeros.
    m_CpuCopy.reset(new uint32_t[count]());
}

bool CTexture::Upload(const uint32_t* pixels)
{
    return GetDeviceTexture() && UploadPixels(pixels, m_Width, m_Height);
}

bool CTexture::UploadCpuCopy()
{
    // The device texture is tested first, so this call does not load one that is absent.
    return m_DeviceTexture && m_CpuCopy && Upload(m_CpuCopy.get());
}

bool CTexture::UploadPixels(const void* data, int width, int height)
{
    const auto& texture = GetDeviceTexture();
    // Only a picture of the texture's full size is accepted; there are no partial uploads.
    if (!texture || !data || width != m_Width || height != m_Height)
        return false;
    const int bits = BitsPerPixel(m_Format);
    // A row of 4x4 blocks covers four texel rows.
    const bool blocks = IsBlockFormat(m_Format);
    // Four texel rows of bits divided by 8 is bits * width / 2: at 4 bits and 256 wide, a block
    // row takes 512 bytes. Height 256 then gives 64 such rows.
    const size_t rowBytes = blocks ? size_t(bits) * width / 2 : size_t(bits) * width / 8;
    const size_t rows = blocks ? size_t(height) / 4 : size_t(height);
    const auto* source = static_cast<const uint8_t*>(data);
    const gpu::STextureDesc& desc = texture->GetDesc();
    if (gpu::RowPitch(desc.Format, desc.Width) == rowBytes && gpu::RowCount(desc.Format, desc.Height) == rows) {
        // Rows laid out as the device keeps them: handed over without a copy.
        return !CheckResult(texture->WriteLevel(0, source), "WriteLevel", 3);
    }
    gpu::SLockedRect locked;
    if (CheckResult(texture->LockRect(0, locked, gpu::LockDiscard | gpu::LockNoSysLock), "LockRect", 3))
        return false;
    if (locked.Pitch == rowBytes) {
        std::memcpy(locked.Bits, source, rows * rowBytes);
    } else {
        // The smaller of the two row sizes keeps each copy inside both the source row and the
        // locked row.
        const size_t copy = std::min<size_t>(rowBytes, locked.Pitch);
        for (size_t row = 0; row < rows; ++row)
            std::memcpy(locked.Bits + row * locked.Pitch, source + row * rowBytes, copy);
    }
    return !CheckResult(texture->UnlockRect(0), "UnlockRect", 3);
}

void CTexture::Readback()
{
    const auto& texture = GetDeviceTexture();
    if (!texture || !m_CpuCopy)
        return;
    gpu::SLockedRect locked;
    if (CheckResult(texture->LockRect(0, locked, 0), "LockRect", 3))
        return;
    gpu::STextureDesc desc;
    texture->GetLevelDesc(0, desc);
    // Copied as stored; block formats hold a quarter of the rows.
    const gpu::EFormat format = desc.Format;
    const size_t rows = gpu::RowCount(format, desc.Height);
    const size_t bytes = size_t{m_Width} * m_Height * 4;
    auto* target = reinterpret_cast<uint8_t*>(m_CpuCopy.get());
    // A row is copied only if it ends within the main memory copy, which holds four bytes per
    // texel.
    for (size_t row = 0; row < rows && (row + 1) * locked.Pitch <= bytes; ++row)
        std::memcpy(target + row * locked.Pitch, locked.Bits + row * locked.Pitch, locked.Pitch);
    texture->UnlockRect(0);
}

void CTexture::Touch(uint32_t stamp)
{
    // The stamp is stored even when the texture is already newest and the list needs no change.
    m_LastUse = stamp;
    if (s_Newest == this)
        return;
    // Old neighbours must be joined to each other before the texture is appended at the newest
    // end.
    UnlinkLru();
    m_Older = s_Newest;
    if (s_Newest)
        s_Newest->m_Newer = this;
    else
        s_Oldest = this;
    s_Newest = this;
}

void CTexture::UnlinkLru()
{
    if (!IsInLru())
        return;
    // Each side's link, or the list's end where there is no neighbour, skips over this texture:
    // taking B out of A, B, C leaves A and C pointing at each other.
    if (m_Older)
        m_Older->m_Newer = m_Newer;
    else
        s_Oldest = m_Newer;
    if (m_Newer)
        m_Newer->m_Older = m_Older;
    else
        s_Newest = m_Older;
    m_Newer = nullptr;
    m_Older = nullptr;
}

} // namespace kt::graphics
