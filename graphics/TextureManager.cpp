/*
 * Loads texture data, keeps the memory total within its limits, and makes, copies and preloads
 * textures through the pool. A load first has the pool create the device texture, whose size comes
 * back through AddMemory and may unload older textures; then the pixels come from the copy in
 * memory or the declared file. The least-recently-used list that eviction walks belongs to
 * CTexture. New records come back unreferenced, so a caller must take a reference before unused
 * records are collected.
 */
#include "graphics/TextureManager.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/time/TimeSystem.h"
#include "graphics/TextureFormat.h"
#include "graphics/UnreadablePictures.h"
#include "graphics/image/ImageLib.h"
#include "graphics/image/PvrFile.h"

#include <cstring>
#include <string>

namespace kt::graphics {
namespace {

// What a texture shows while its file is missing or unusable: nothing.
void ClearTexture(CTexture& texture)
{
    // The cleared pixels are 32-bit, while Upload expects texels of the record's own format, so
    // other formats are left as they are.
    if (texture.GetFormat() != FormatArgb8888)
        return;
    const std::unique_ptr<uint32_t[]> clear(new uint32_t[size_t{texture.GetWidth()} * texture.GetHeight()]());
    texture.Upload(clear.get());
}

} // namespace

CTextureManager& CTextureManager::Instance()
{
    // Never destroyed: records may be released by holders that outlive the program's end.
    static CTextureManager* manager = new CTextureManager();
    return *manager;
}

void CTextureManager::AddMemory(uint32_t bytes)
{
    m_MemoryUsed += bytes;
    // The gap between the limits keeps eviction from running at each new texture: with the
    // defaults, a total of 130 MiB is brought down to 96 MiB if enough textures are evictable,
    // which leaves 32 MiB before the next round.
    if (m_MemoryUsed > m_HighLimit)
        EvictUntilLow();
}

void CTextureManager::EvictUntilLow()
{
    // The texture being created is not in the list yet, so it is never its own victim;
    // the ones bound in this frame are at the newest end and go last.
    CTexture* texture = CTexture::GetOldest();
    while (texture && m_MemoryUsed > m_LowLimit) {
        // Read before Unload, since releasing a device texture takes the record out of the list
        // and loses its link.
        CTexture* newer = texture->GetNewer();
        if (texture->GetFlags() & CTexture::FlagEvictable)
            texture->Unload();
        texture = newer;
    }
}

void CTextureManager::LoadTextureData(CTexture& texture)
{
    m_Pool.CreateSurfaceAndUpload(texture);
    // The pool has already uploaded a copy in memory, which takes precedence over the file.
    if (!texture.PeekDeviceTexture() || texture.GetCpuCopy())
        return;
    const char* name = texture.GetName();
    if (!*name)
        return;
    core::CLog& log = core::CLog::Instance();
    if (std::strstr(name, ".pvr")) {
        if (!LoadPvrTexture(name, &texture)) {
            log.Print("texman", core::LogError, "Cannot load surface data with pvrimagecontainer: \"%s\"", name);
            NoteUnreadablePicture(texture, std::string(name) + " is no readable PVR texture");
            return;
        }
        texture.SetUnreadable(false);
        return;
    }
    misc::imagelib::CImageBuffer picture;
    std::string why;
    if (!misc::imagelib::LoadImageFile(name, picture, &why)) {
        log.Print("texman", core::LogError, "Cannot load surface data with imagelib: \"%s\": %s", name, why.c_str());
        ClearTexture(texture);
        NoteUnreadablePicture(texture, why);
        return;
    }
    // Decoded pixels are 32-bit and must cover the record exactly, or the upload would
    // read past them.
    if (picture.GetWidth() != texture.GetWidth() || picture.GetHeight() != texture.GetHeight() ||
        texture.GetFormat() != FormatArgb8888) {
        log.Print("texman", core::LogError, "Picture %dx%d does not fit its texture %dx%d format %d: \"%s\"",
                  picture.GetWidth(), picture.GetHeight(), texture.GetWidth(), texture.GetHeight(),
                  texture.GetFormat(), name);
        ClearTexture(texture);
        NoteUnreadablePicture(texture, std::string(name) + " is " + std::to_string(picture.GetWidth()) + " x " +
                                    std::to_string(picture.GetHeight()) + " pixels, not the " +
                                    std::to_string(texture.GetWidth()) + " x " + std::to_string(texture.GetHeight()) +
                                    " it was declared with");
        return;
    }
    // Clears the mark of an earlier failed try, so that clicks are tested against the pixels
    // again.
    texture.SetUnreadable(false);
    texture.Upload(picture.GetPixels());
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

CTexture* CTextureManager::CopyTexture(CTexture& source)
{
    // Not evictable while it is filled: eviction would free the copy being written.
    CTexture* copy = m_Pool.CreateTexture(source.GetWidth(), source.GetHeight(),
                                          source.GetFlags() & ~CTexture::FlagEvictable);
    // Set before the pool copies: a new record starts with format id 1, and the device texture is
    // created in the record's format.
    copy->SetFormat(source.GetFormat());
    if (!m_Pool.CopyTexture(source, *copy))
        return nullptr;
    // The copy becomes evictable again if the source is, and is not marked unloaded because its
    // device texture now exists.
    copy->SetUsage(source.GetFlags() & ~CTexture::FlagNotLoaded);
    return copy;
}

bool CTextureManager::CopyImage(const CImage& source, CImage& destination)
{
    if (!source.GetTexture())
        return false;
    CTexture* copy = CopyTexture(*source.GetTexture());
    if (!copy)
        return false;
    // Written only once the copy exists, so a failed call leaves the destination as it was.
    destination = source;
    destination.SetTexture(copy);
    return true;
}

const char* CTextureManager::GetImageName(const CImage* image) const
{
    return image && image->GetInfo() ? image->GetInfo()->Name.GetText() : "";
}

void CTextureManager::FreePreloadList()
{
    // Gives back the references taken when queueing; a record that reaches 0 stays in the pool
    // until unused records are collected.
    for (CTexture* texture : m_Preload)
        texture->Release();
    m_Preload.clear();
    m_PreloadNext = 0;
}

void CTextureManager::SetPreloadFolder(const char* prefix)
{
    FreePreloadList();
    struct SCollect {
        CTexturePool* Pool;
        std::vector<CTexture*>* Found;
    } collect{&m_Pool, &m_Preload};
    core::CFileSystem::Instance().EnumerateFiles(
        prefix ? prefix : "",
        [](void* userData, const char* fileName) {
            auto* c = static_cast<SCollect*>(userData);
            if (CTexture* texture = c->Pool->FindByName(fileName)) {
                texture->AddRef();
                c->Found->push_back(texture);
            }
        },
        &collect);
}

void CTextureManager::PreloadStep()
{
    if (m_Preload.empty())
        return;
    core::CTimeSystem& time = core::CTimeSystem::Instance();
    const float start = time.Now();
    // With textures that take 6 ms each, a call loads two: 6 is below the 10 ms slice, 12 is not.
    // Testing after the load moves the queue on even when one texture outlasts the slice.
    do {
        m_Preload[m_PreloadNext++]->GetDeviceTexture();
    } while (m_PreloadNext < m_Preload.size() && time.Now() - start < PreloadSliceMs);
    if (m_PreloadNext >= m_Preload.size())
        FreePreloadList();
}

} // namespace kt::graphics
