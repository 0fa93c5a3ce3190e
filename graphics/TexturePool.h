#pragma once
#include "graphics/Texture.h"

#include <list>
#include <string>

namespace kt::graphics {

// Owns every texture record. Records are list nodes and never move, so images keep
// plain references to them.
class CTexturePool {
public:
    CTexturePool() = default;
    CTexturePool(const CTexturePool&) = delete;
    CTexturePool& operator=(const CTexturePool&) = delete;

    // A new record: no device texture, no copy in memory, format id 1.
    CTexture* CreateTexture(int width, int height, int flags);
    // A device texture for the record in its format; counted in the manager's total once
    // it exists. False for a format the device cannot hold, without a device, or when
    // the device refuses.
    bool CreateSurface(CTexture& texture);
    // CreateSurface when the record has no device texture, then its copy in memory.
    void CreateSurfaceAndUpload(CTexture& texture);

    // Every device texture, as the device ends; those made at run time keep their pixels
    // in memory, to fill their texture on the next device.
    void ReleaseAll();
    // Render targets only: before a device reset.
    void ReleaseDefaultPool();
    void RecreateAll();
    void UnloadEvictable();
    void RemoveUnused();

    bool CopyTexture(CTexture& source, CTexture& destination);
    // Box-filtered down to width x height.
    bool CopyScaled(CTexture& source, CTexture& destination, int width, int height);

    CTexture* FindByDeviceTexture(const platform::gpu::CTexture* texture);
    CTexture* FindByName(const std::string& fileName);
    size_t GetCount() const { return m_Textures.size(); }

private:
    // A CPU copy of the source's pixels: its own, or one read back for the occasion.
    const uint32_t* SourcePixels(CTexture& source, bool& temporary);

    std::list<CTexture> m_Textures;
};

} // namespace kt::graphics
