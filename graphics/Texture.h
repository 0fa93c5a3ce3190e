#pragma once
#include "platform/gpu/Resources.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kt::graphics {

// A texture record: one device texture (null while unloaded), an optional copy of its
// pixels in memory, its size, format, flags and reference count. Records live in the
// texture pool, which creates and releases their device textures.
class CTexture {
public:
    enum : uint8_t {
        FlagEvictable = 0x02,    // may be unloaded to keep within the memory limits
        FlagNotLoaded = 0x04,    // set by unloading, cleared by loading
        FlagRenderTarget = 0x08, // drawn into; released before every device reset
        FlagNearest = 0x10,      // carried along, never read
        FlagSizeFromFile = 0x20, // size and format come from the texture file
    };

    CTexture(int width, int height, int flags);
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    void AddRef() { ++m_RefCount; }
    void Release() { --m_RefCount; }
    int GetRefCount() const { return m_RefCount; }

    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    uint8_t GetFlags() const { return m_Flags; }
    void SetUsage(uint8_t flags) { m_Flags = flags; }
    uint8_t GetFormat() const { return m_Format; }
    void SetFormat(uint8_t formatId) { m_Format = formatId; }
    // Bytes counted in the texture manager's total; 0 while no device texture exists.
    uint32_t GetMemorySize() const { return m_MemorySize; }
    // The declared file name; empty for textures made at run time.
    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Loads the record first when it has no device texture; null when that fails.
    const std::shared_ptr<platform::gpu::CTexture>& GetDeviceTexture();
    // The device texture as it is, without loading.
    const std::shared_ptr<platform::gpu::CTexture>& PeekDeviceTexture() const { return m_DeviceTexture; }

    void Load();
    void Unload();
    // Releases the device texture, takes its size off the manager's total and frees the
    // copy in memory; nothing without a device texture.
    void ReleaseDeviceTexture();
    void Destroy();

    // width x height 32-bit pixels, zeroed; makes sure a device texture exists first.
    void AllocateCpuCopy();
    void FreeCpuCopy() { m_CpuCopy.reset(); }
    uint32_t* GetCpuCopy() const { return m_CpuCopy.get(); }
    bool Upload(const uint32_t* pixels);
    bool UploadCpuCopy();
    // Texels in the record's own format and size.
    bool UploadPixels(const void* data, int width, int height);
    // The device texture's texels into the copy in memory, as they are stored.
    void Readback();

private:
    friend class CTexturePool;

    std::shared_ptr<platform::gpu::CTexture> m_DeviceTexture;
    std::unique_ptr<uint32_t[]> m_CpuCopy;
    uint16_t m_Width;
    uint16_t m_Height;
    int16_t m_RefCount = 0;
    uint8_t m_Flags;
    uint8_t m_Format = 1;
    uint32_t m_MemorySize = 0;
    std::string m_Name;
};

} // namespace kt::graphics
