#pragma once
#include "graphics/Image.h"
#include "graphics/TexturePool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kt::core {
class CTextureDeclarations;
}

namespace kt::graphics {

// Turns the texture declarations into one texture record per declared surface and one
// image per declared image, finds images by name, loads texture files when a texture is
// first drawn, keeps the device textures' total size within two limits by unloading the
// least recently used textures that allow it, preloads textures a slice per frame and
// makes the textures of videos, the Flash host and decoded pictures. Log channel
// "texman"; main thread only.
class CTextureManager {
public:
    static constexpr uint32_t DefaultHighLimit = 0x8000000; // 128 MiB
    static constexpr uint32_t DefaultLowLimit = 0x6000000;  // 96 MiB
    static constexpr int PreloadSliceMs = 10;

    static CTextureManager& Instance();

    CTexturePool& GetPool() { return m_Pool; }

    // Every declared texture may be evicted and starts unloaded.
    void SetAllOnDemand(bool allOnDemand) { m_AllOnDemand = allOnDemand; }
    bool IsAllOnDemand() const { return m_AllOnDemand; }
    // Once, after the declarations are loaded; they must stay loaded while the table
    // exists, since images use their frame tables in place.
    void BuildTextureTable(const core::CTextureDeclarations& declarations);
    bool IsTableBuilt() const { return m_TableBuilt; }
    // Drops the declared images and the table, and the records nothing else holds
    // (shutdown and tests).
    void ReleaseTextureTable();
    // The declared image of that name; null for an empty or undeclared name.
    CImage* FindImage(const char* name);
    uint32_t GetImageCount() const { return m_ImageCount; }

    // Makes the record's device texture and fills it: its copy in memory, or its file.
    void LoadTextureData(CTexture& texture);
    // A pool record with its device texture; null when that cannot be created.
    CTexture* CreateDynamicTexture(int width, int height);
    CTexture* CreateRenderTargetTexture(int width, int height);
    // A new record of the same size and flags holding the same pixels; null on failure.
    CTexture* CopyTexture(CTexture& source);
    // The destination becomes the source with a copy of its texture; false when the
    // source has no texture or it cannot be copied.
    bool CopyImage(const CImage& source, CImage& destination);

    void ReleaseDeviceTextures() { m_Pool.ReleaseAll(); }
    void ReleaseDefaultPoolTextures() { m_Pool.ReleaseDefaultPool(); }
    void RecreateAll() { m_Pool.RecreateAll(); }
    void UnloadEvictable() { m_Pool.UnloadEvictable(); }
    void CollectUnused() { m_Pool.RemoveUnused(); }
    size_t GetTextureCount() const { return m_Pool.GetCount(); }

    // The device textures' total; crossing the high limit evicts down to the low one.
    void AddMemory(uint32_t bytes);
    void SubMemory(uint32_t bytes) { m_MemoryUsed -= bytes; }
    uint32_t GetMemoryUsed() const { return m_MemoryUsed; }
    void SetHighLimit(uint32_t bytes) { m_HighLimit = bytes; }
    void SetLowLimit(uint32_t bytes) { m_LowLimit = bytes; }
    uint32_t GetHighLimit() const { return m_HighLimit; }
    uint32_t GetLowLimit() const { return m_LowLimit; }
    // Unloads evictable textures, oldest first, until the total is at most the low limit.
    void EvictUntilLow();

    CTexture* FindTextureByDeviceTexture(const platform::gpu::CTexture* texture)
    {
        return m_Pool.FindByDeviceTexture(texture);
    }
    // The name in the image's frame table; "" without one.
    const char* GetImageName(const CImage* image) const;
    // The declared file name; "" for textures made at run time.
    const char* GetTextureName(const CTexture* texture) const { return texture ? texture->GetName() : ""; }

    // Queues the declared textures whose files start with the prefix for preloading.
    void SetPreloadFolder(const char* prefix);
    // Once per frame: loads queued textures for about 10 ms, at least one.
    void PreloadStep();
    size_t GetPendingPreloadCount() const { return m_Preload.size() - m_PreloadNext; }

    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

private:
    CTextureManager() = default;
    CTexture* CreateRuntimeTexture(int width, int height, int flags);
    void FreePreloadList();

    CTexturePool m_Pool;
    bool m_AllOnDemand = true;
    bool m_TableBuilt = false;
    const core::CTextureDeclarations* m_Declarations = nullptr;
    std::unique_ptr<CImage[]> m_Images;
    uint32_t m_ImageCount = 0;
    // Referenced while queued, so that collecting unused records cannot free them.
    std::vector<CTexture*> m_Preload;
    size_t m_PreloadNext = 0;
    uint32_t m_MemoryUsed = 0;
    uint32_t m_HighLimit = DefaultHighLimit;
    uint32_t m_LowLimit = DefaultLowLimit;
};

} // namespace kt::graphics
