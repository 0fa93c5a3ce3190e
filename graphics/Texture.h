#pragma once
#include "core/decl/TextureDumpFormat.h"
#include "platform/gpu/Resources.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {

// A texture record: one device texture (null while unloaded), an optional copy of its
// pixels in memory, its size, format, flags and reference count, and its place in the
// process-wide least-recently-used list. Records live in the texture pool, which creates
// and releases their device textures.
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

    // The count of images holding the record; the pool destroys records at 0.
    void AddRef() { ++m_RefCount; }
    void Release() { --m_RefCount; }
    int GetRefCount() const { return m_RefCount; }

    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    uint8_t GetFlags() const { return m_Flags; }
    // Replaces the whole flag byte.
    void SetUsage(uint8_t flags) { m_Flags = flags; }
    uint8_t GetFormat() const { return m_Format; }
    void SetFormat(uint8_t formatId) { m_Format = formatId; }
    // Bytes counted in the texture manager's total; 0 while no device texture exists.
    uint32_t GetMemorySize() const { return m_MemorySize; }
    // The time stamp of the frame in which the texture was last bound.
    uint32_t GetLastUse() const { return m_LastUse; }

    // The surface record the texture was declared by; a shared record with an empty
    // name for textures made at run time. The record must outlive the texture.
    const core::STexSurfaceRecord& GetDeclaration() const { return *m_Declaration; }
    void SetDeclaration(const core::STexSurfaceRecord* declaration);
    // The declared file name; empty for textures made at run time.
    const char* GetName() const { return m_Declaration->Path.GetText(); }
    // Its file could not be read at the latest try: it shows nothing, and a click is
    // tested against its picture's rectangle in place of its pixels.
    bool IsUnreadable() const { return m_Unreadable; }
    void SetUnreadable(bool unreadable) { m_Unreadable = unreadable; }

    // Loads the record first when it has no device texture, and marks it used in this
    // frame; null when loading failed.
    const std::shared_ptr<platform::gpu::CTexture>& GetDeviceTexture();
    // The device texture as it is, without loading.
    const std::shared_ptr<platform::gpu::CTexture>& PeekDeviceTexture() const { return m_DeviceTexture; }

    void Load();
    void Unload();
    // Releases the device texture, takes its size off the manager's total, leaves the
    // least-recently-used list and frees the copy in memory; nothing without a device
    // texture.
    void ReleaseDeviceTexture();
    void Destroy();

    // width x height 32-bit pixels, zeroed; makes sure a device texture exists first.
    void AllocateCpuCopy();
    void FreeCpuCopy() { m_CpuCopy.reset(); }
    uint32_t* GetCpuCopy() const { return m_CpuCopy.get(); }
    // width x height texels of the record's format.
    bool Upload(const uint32_t* pixels);
    bool UploadCpuCopy();
    // Texels in the record's own format and size.
    bool UploadPixels(const void* data, int width, int height);
    // The device texture's texels into the copy in memory, as they are stored.
    void Readback();

    // The least-recently-used list: Touch moves the record to the newest end.
    void Touch(uint32_t stamp);
    void UnlinkLru();
    bool IsInLru() const { return m_Older || m_Newer || s_Oldest == this; }
    CTexture* GetNewer() const { return m_Newer; }
    static CTexture* GetOldest() { return s_Oldest; }
    static CTexture* GetNewest() { return s_Newest; }

private:
    friend class CTexturePool;

    std::shared_ptr<platform::gpu::CTexture> m_DeviceTexture;
    std::unique_ptr<uint32_t[]> m_CpuCopy;
    uint16_t m_Width;
    uint16_t m_Height;
    int16_t m_RefCount = 0;
    uint8_t m_Flags;
    uint8_t m_Format = 1;
    bool m_Unreadable = false;
    uint32_t m_MemorySize = 0;
    uint32_t m_LastUse = 0;
    const core::STexSurfaceRecord* m_Declaration;
    CTexture* m_Newer = nullptr;
    CTexture* m_Older = nullptr;

    static CTexture* s_Oldest;
    static CTexture* s_Newest;
};

} // namespace kt::graphics
