#include "graphics/TextureManager.h"

namespace kt::graphics {

CTextureManager& CTextureManager::Instance()
{
    // Never destroyed: records may be released by holders that outlive the program's end.
    static CTextureManager* manager = new CTextureManager();
    return *manager;
}

void CTextureManager::LoadTextureData(CTexture& texture)
{
    m_Pool.CreateSurfaceAndUpload(texture);
}

CTexture* CTextureManager::CreateRuntimeTexture(int width, int height, int flags)
{
    // A record that failed stays unreferenced until the next CollectUnused.
    CTexture* texture = m_Pool.CreateTexture(width, height, flags);
    return texture->GetDeviceTexture() ? texture : nullptr;
}

CTexture* CTextureManager::CreateDynamicTexture(int width, int height)
{
    return CreateRuntimeTexture(width, height, 0);
}

CTexture* CTextureManager::CreateRenderTargetTexture(int width, int height)
{
    return CreateRuntimeTexture(width, height, CTexture::FlagRenderTarget);
}

} // namespace kt::graphics
