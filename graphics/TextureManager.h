#pragma once
#include "graphics/TexturePool.h"

#include <cstdint>
#include <string>

namespace kt::graphics {

// The owner of the texture pool and of the running total of device-texture memory.
// This holds what the renderer and the device need of it: the pool, the total, the
// device-release paths and the textures made at run time. Declared textures, their
// files and eviction belong to the texture files' part.
class CTextureManager {
public:
    static CTextureManager& Instance();

    CTexturePool& GetPool() { return m_Pool; }

    void AddMemory(uint32_t bytes) { m_MemoryUsed += bytes; }
    void SubMemory(uint32_t bytes) { m_MemoryUsed -= bytes; }
    uint32_t GetMemoryUsed() const { return m_MemoryUsed; }

    // Makes the record's device texture and uploads its copy in memory.
    void LoadTextureData(CTexture& texture);
    // A pool record with its device texture; null when that cannot be created.
    CTexture* CreateDynamicTexture(int width, int height);
    CTexture* CreateRenderTargetTexture(int width, int height);

    void ReleaseDeviceTextures() { m_Pool.ReleaseAll(); }
    void ReleaseDefaultPoolTextures() { m_Pool.ReleaseDefaultPool(); }
    void RecreateAll() { m_Pool.RecreateAll(); }
    void CollectUnused() { m_Pool.RemoveUnused(); }
    size_t GetTextureCount() const { return m_Pool.GetCount(); }

    CTexture* FindTextureByDeviceTexture(const platform::gpu::CTexture* texture)
    {
        return m_Pool.FindByDeviceTexture(texture);
    }
    std::string GetTextureName(const CTexture* texture) const { return texture ? texture->GetName() : std::string(); }

    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

private:
    CTextureManager() = default;
    CTexture* CreateRuntimeTexture(int width, int height, int flags);

    CTexturePool m_Pool;
    uint32_t m_MemoryUsed = 0;
};

} // namespace kt::graphics
