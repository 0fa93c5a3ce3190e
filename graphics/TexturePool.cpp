/*
 * Creates, copies, scales, releases and finds the texture records, which it owns in one list.
 * CreateSurface is the step they share: it drops the old device texture, makes a new one and adds
 * its size to the manager's total, which may at once unload other textures. When copying, pixels
 * pass through memory: SourcePixels lends the source's, the destination's copy is filled from
 * them, and UploadCpuCopy sends it to the device. RemoveUnused destroys records with a count of 0,
 * so a pointer must be backed by a reference to outlast it.
 */
#include "graphics/TexturePool.h"

#include "core/diag/Log.h"
#include "graphics/CheckResult.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/TextureFormat.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cstring>

namespace kt::graphics {

namespace gpu = platform::gpu;

CTexture* CTexturePool::CreateTexture(int width, int height, int flags)
{
    m_Textures.emplace_back(width, height, flags);
    return &m_Textures.back();
}

bool CTexturePool::CreateSurface(CTexture& texture)
{
    // Takes the old size off the total and frees the copy in memory along with the old device
    // texture, so the new size is not counted on top of it.
    texture.ReleaseDeviceTexture();
    const gpu::EFormat format = DeviceFormatOf(texture.m_Format);
    if (format == gpu::EFormat::Unknown) {
        core::CLog::Instance().Print("texman", core::LogError, "unknown format for windows texture: %d",
                                     texture.m_Format);
        texture.m_MemorySize = 0;
        return false;
    }
    gpu::CDevice* device = CDirect3DDevice::Instance().GetDevice();
    if (!device)
        return false;
    // Render targets must live in the default pool, which has to be released before a device
    // reset; managed textures survive one because Direct3D backs them in system memory.
    const bool renderTarget = (texture.m_Flags & CTexture::FlagRenderTarget) != 0;
    std::shared_ptr<gpu::CTexture> created;
    const gpu::Result result =
        device->CreateTexture(texture.m_Width, texture.m_Height, 1, renderTarget ? gpu::UsageRenderTarget : 0, format,
                              renderTarget ? gpu::EPool::Default : gpu::EPool::Managed, created);
    if (CheckResult(result, "Create texture", core::LogError))
        return false;
    // Counted only once the texture exists, so a failure leaves the total alone.
    texture.m_DeviceTexture = std::move(created);
    // Multiplied in 64 bits before dividing, so nothing overflows or is rounded early: 256 x 256
    // in DXT1 gives 256 * 4 * 256 / 8 = 32768 bytes.
    texture.m_MemorySize = static_cast<uint32_t>(uint64_t{texture.m_Width} * BitsPerPixel(texture.m_Format) *
                                                 texture.m_Height / 8);
    CTextureManager::Instance().AddMemory(texture.m_MemorySize);
    return true;
}

void CTexturePool::CreateSurfaceAndUpload(CTexture& texture)
{
    // A surface whose picture could not be measured has no size: that was said when it
    // was declared, and trying again at every draw would only say it again.
    if (texture.m_Width == 0 || texture.m_Height == 0)
        return;
    if (!texture.m_DeviceTexture && !CreateSurface(texture)) {
        core::CLog::Instance().Print("texman", core::LogError, "Can't create surface");
        return;
    }
    if (texture.m_CpuCopy)
        texture.UploadCpuCopy();
}

void CTexturePool::ReleaseAll()
{
    for (CTexture& texture : m_Textures) {
        // A texture made at run time (a picture decoded for a dialog) has no file to load
        // it again from: its pixels fill the texture made on the next device. A screen
        // mode switch may end the device under a dialog that shows it.
        std::unique_ptr<uint32_t[]> kept;
        if (texture.m_DeviceTexture && !texture.m_CpuCopy && !*texture.GetName()) {
            texture.AllocateCpuCopy();
            texture.Readback();
            // Moved out of the record because ReleaseDeviceTexture frees the copy it finds there;
            // it is put back afterwards.
            kept = std::move(texture.m_CpuCopy);
        }
        texture.ReleaseDeviceTexture();
        if (kept)
            texture.m_CpuCopy = std::move(kept);
    }
}

void CTexturePool::ReleaseDefaultPool()
{
    for (CTexture& texture : m_Textures) {
        if (texture.m_Flags & CTexture::FlagRenderTarget)
            texture.ReleaseDeviceTexture();
    }
}

void CTexturePool::RecreateAll()
{
    for (CTexture& texture : m_Textures) {
        // Records marked as not loaded are left out, since GetDeviceTexture loads them when they
        // are next wanted.
        if (!(texture.m_Flags & CTexture::FlagNotLoaded))
            CreateSurfaceAndUpload(texture);
    }
}

void CTexturePool::UnloadEvictable()
{
    for (CTexture& texture : m_Textures) {
        if (texture.m_Flags & CTexture::FlagEvictable)
            texture.Unload();
    }
}

void CTexturePool::RemoveUnused()
{
    m_Textures.remove_if([](const CTexture& texture) { return texture.m_RefCount == 0; });
}

// Sets temporary when the copy was made for this call; the caller must then free it, or the source
// would go on holding 4 bytes a pixel.
const uint32_t* CTexturePool::SourcePixels(CTexture& source, bool& temporary)
{
    temporary = !source.m_CpuCopy;
    if (temporary) {
        source.AllocateCpuCopy();
        source.Readback();
    }
    return source.m_CpuCopy.get();
}

bool CTexturePool::CopyTexture(CTexture& source, CTexture& destination)
{
    destination.m_Width = source.m_Width;
    destination.m_Height = source.m_Height;
    // Only the render target bit comes from the source, as it decides how the device texture is
    // created; the other flags stay the destination's own.
    destination.m_Flags = static_cast<uint8_t>((destination.m_Flags & ~CTexture::FlagRenderTarget) |
                                               (source.m_Flags & CTexture::FlagRenderTarget));
    if (!CreateSurface(destination))
        return false;
    // Asked after CreateSurface, which frees the copy of a destination that already had a device
    // texture.
    const bool destinationHadCopy = destination.m_CpuCopy != nullptr;
    if (!destinationHadCopy)
        destination.AllocateCpuCopy();
    bool temporary = false;
    const uint32_t* pixels = SourcePixels(source, temporary);
    if (pixels)
        std::memcpy(destination.m_CpuCopy.get(), pixels, size_t{source.m_Width} * source.m_Height * 4);
    if (temporary)
        source.FreeCpuCopy();
    destination.UploadCpuCopy();
    // A copy made just for the transfer goes once it is uploaded; one that was there before stays.
    if (!destinationHadCopy)
        destination.FreeCpuCopy();
    return true;
}

bool CTexturePool::CopyScaled(CTexture& source, CTexture& destination, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    destination.m_Width = static_cast<uint16_t>(width);
    destination.m_Height = static_cast<uint16_t>(height);
    destination.m_Flags = static_cast<uint8_t>((destination.m_Flags & ~CTexture::FlagRenderTarget) |
                                               (source.m_Flags & CTexture::FlagRenderTarget));
    if (!CreateSurface(destination))
        return false;
    if (!destination.m_CpuCopy)
        destination.AllocateCpuCopy();
    bool temporary = false;
    const uint32_t* pixels = SourcePixels(source, temporary);
    const int sourceWidth = source.m_Width;
    const int sourceHeight = source.m_Height;
    const float ry = static_cast<float>(sourceHeight) / static_cast<float>(height);
    const float rx = static_cast<float>(sourceWidth) / static_cast<float>(width);
    // A block of at least one pixel, also when enlarging.
    const int by = std::max(1, static_cast<int>(ry));
    const int bx = std::max(1, static_cast<int>(rx));
    uint32_t* target = destination.m_CpuCopy.get();
    // Scaling 100 columns to 40 gives rx = 2.5 and bx = 2: target column 1 averages source columns
    // 2 and 3, and column 2 starts at 5, so column 4 is passed over. Enlarging 10 to 20 gives
    // blocks of one pixel, and target columns 2 and 3 both take source column 1.
    for (int i = 0; pixels && i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const int row0 = static_cast<int>(ry * static_cast<float>(i));
            const int column0 = static_cast<int>(rx * static_cast<float>(j));
            // One sum per byte of the pixel, so that no channel carries into the next; the
            // division below drops the fraction, and 255 with 0 gives 127.
            uint32_t sums[4] = {};
            for (int y = 0; y < by; ++y) {
                // Held to the last row, as is the column below, so that rounding in the float
                // product cannot lead past the source.
                const int row = std::min(row0 + y, sourceHeight - 1);
                for (int x = 0; x < bx; ++x) {
                    const uint32_t pixel = pixels[row * sourceWidth + std::min(column0 + x, sourceWidth - 1)];
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (pixel >> (8 * c)) & 0xFF;
                }
            }
            uint32_t mean = 0;
            for (int c = 0; c < 4; ++c)
                mean |= (sums[c] / static_cast<uint32_t>(by * bx)) << (8 * c);
            target[i * width + j] = mean;
        }
    }
    if (temporary)
        source.FreeCpuCopy();
    destination.UploadCpuCopy();
    return true;
}

CTexture* CTexturePool::FindByDeviceTexture(const gpu::CTexture* texture)
{
    if (!texture)
        return nullptr;
    for (CTexture& record : m_Textures) {
        if (record.m_DeviceTexture && record.m_DeviceTexture.get() == texture)
            return &record;
    }
    return nullptr;
}

// Compares the exact text in order of creation, so of several records with the same file name the
// oldest is returned.
CTexture* CTexturePool::FindByName(const std::string& fileName)
{
    for (CTexture& record : m_Textures) {
        if (fileName == record.GetName())
            return &record;
    }
    return nullptr;
}

} // namespace kt::graphics
