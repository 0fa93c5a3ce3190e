#include "graphics/Texture.h"

#include "graphics/CheckResult.h"
#include "graphics/TextureFormat.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cstring>

namespace kt::graphics {

namespace gpu = platform::gpu;

CTexture::CTexture(int width, int height, int flags)
    : m_Width(static_cast<uint16_t>(width)), m_Height(static_cast<uint16_t>(height)),
      m_Flags(static_cast<uint8_t>(flags))
{
}

CTexture::~CTexture()
{
    Destroy();
}

const std::shared_ptr<gpu::CTexture>& CTexture::GetDeviceTexture()
{
    if (!m_DeviceTexture)
        Load();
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
    if (!m_DeviceTexture)
        return;
    m_DeviceTexture.reset();
    CTextureManager::Instance().SubMemory(m_MemorySize);
    m_MemorySize = 0;
    m_CpuCopy.reset();
}

void CTexture::Destroy()
{
    ReleaseDeviceTexture();
    m_CpuCopy.reset();
}

void CTexture::AllocateCpuCopy()
{
    m_CpuCopy.reset();
    GetDeviceTexture();
    const size_t count = size_t{m_Width} * m_Height;
    m_CpuCopy.reset(new uint32_t[count]());
}

bool CTexture::Upload(const uint32_t* pixels)
{
    return GetDeviceTexture() && UploadPixels(pixels, m_Width, m_Height);
}

bool CTexture::UploadCpuCopy()
{
    return m_DeviceTexture && m_CpuCopy && Upload(m_CpuCopy.get());
}

bool CTexture::UploadPixels(const void* data, int width, int height)
{
    const auto& texture = GetDeviceTexture();
    if (!texture || !data || width != m_Width || height != m_Height)
        return false;
    gpu::SLockedRect locked;
    if (CheckResult(texture->LockRect(0, locked, gpu::LockDiscard | gpu::LockNoSysLock), "LockRect", 3))
        return false;
    const int bits = BitsPerPixel(m_Format);
    // A row of 4x4 blocks covers four texel rows.
    const bool blocks = IsBlockFormat(m_Format);
    const size_t rowBytes = blocks ? size_t(bits) * width / 2 : size_t(bits) * width / 8;
    const size_t rows = blocks ? size_t(height) / 4 : size_t(height);
    const auto* source = static_cast<const uint8_t*>(data);
    const size_t copy = std::min<size_t>(rowBytes, locked.Pitch);
    for (size_t row = 0; row < rows; ++row)
        std::memcpy(locked.Bits + row * locked.Pitch, source + row * rowBytes, copy);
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
    for (size_t row = 0; row < rows && (row + 1) * locked.Pitch <= bytes; ++row)
        std::memcpy(target + row * locked.Pitch, locked.Bits + row * locked.Pitch, locked.Pitch);
    texture->UnlockRect(0);
}

} // namespace kt::graphics
