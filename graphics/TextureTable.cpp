// The texture manager's table of declared textures and images.
#include "core/decl/TextureDeclarations.h"
#include "core/diag/Log.h"
#include "core/diag/UnreadableFiles.h"
#include "core/fs/FileSystem.h"
#include "core/strings/NameString.h"
#include "core/time/TickCount.h"
#include "graphics/TextureManager.h"
#include "graphics/UnreadablePictures.h"
#include "graphics/image/SurfaceInfo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kt::graphics {
namespace {

// A surface's texture and whether its size came from its file.
struct SSurfaceTexture {
    CTexture* Texture = nullptr;
    bool SizedFromFile = false;
};

SSurfaceTexture CreateSurfaceTexture(CTexturePool& pool, const core::STexSurfaceRecord& surface, bool allOnDemand)
{
    int flags = surface.Flags & 0xFF;
    if (allOnDemand)
        flags |= CTexture::FlagEvictable | CTexture::FlagNotLoaded;
    const char* path = surface.Path.GetText();
    SSurfaceTexture result;
    int width = surface.Width;
    int height = surface.Height;
    int format = surface.Format;
    core::SSurfaceInfo info;
    // A language's own copy of the file may differ in size from the declaration.
    if (core::CFileSystem::Instance().LocalizedFileExists(path) || (surface.Flags & CTexture::FlagSizeFromFile)) {
        ReadSurfaceInfo(path, info);
        width = info.Width;
        height = info.Height;
        format = info.Format;
        result.SizedFromFile = true;
    }
    result.Texture = pool.CreateTexture(std::max(width, 0), std::max(height, 0), flags);
    result.Texture->SetFormat(static_cast<uint8_t>(format));
    result.Texture->SetDeclaration(&surface);
    // A file that could not be measured gives a texture of no size, which is never
    // loaded: it is told now, with why.
    if (*path && (width <= 0 || height <= 0)) {
        if (!result.SizedFromFile)
            ReadSurfaceInfo(path, info);
        NoteUnreadablePicture(*result.Texture,
                              info.Problem.empty() ? std::string(path) + " has no size" : info.Problem);
    }
    return result;
}

// The surface index a frame table names by its offset in the dump; -1 for none.
int SurfaceIndexAt(uint32_t offset, uint32_t surfaceCount)
{
    constexpr uint32_t First = sizeof(core::STexDumpHeader);
    constexpr uint32_t Size = sizeof(core::STexSurfaceRecord);
    if (offset < First || (offset - First) % Size != 0 || (offset - First) / Size >= surfaceCount)
        return -1;
    return static_cast<int>((offset - First) / Size);
}

// One frame over the whole texture, for a texture whose file decides its size.
const CImageInfo* WholeTextureTable(const CImageInfo& declared, const CTexture& texture)
{
    uint16_t width = texture.GetWidth();
    uint16_t height = texture.GetHeight();
    // A file made at twice the resolution is drawn at its logical size.
    if (std::strstr(texture.GetName(), "_2!")) {
        width /= 2;
        height /= 2;
    }
    CImageInfo* table = CImageInfo::AllocateStill(width, height);
    table->Name = declared.Name;
    table->SurfaceOffset = declared.SurfaceOffset;
    return table;
}

} // namespace

void CTextureManager::BuildTextureTable(const core::CTextureDeclarations& declarations)
{
    if (m_TableBuilt || !declarations.IsLoaded())
        return;
    m_TableBuilt = true;
    m_Declarations = &declarations;
    const uint32_t start = core::GetTickCount();

    const uint32_t surfaceCount = declarations.GetSurfaceCount();
    const core::STexSurfaceRecord* surfaces = declarations.GetSurfaceTable();
    std::vector<SSurfaceTexture> textures;
    textures.reserve(surfaceCount);
    for (uint32_t i = 0; i < surfaceCount; ++i)
        textures.push_back(CreateSurfaceTexture(m_Pool, surfaces[i], m_AllOnDemand));

    // Images follow the index, so that a found index entry gives its image directly.
    m_ImageCount = declarations.GetImageCount();
    m_Images.reset(new CImage[m_ImageCount]);
    const core::STexImageIndexEntry* index = declarations.GetImageTable();
    const uint8_t* dump = declarations.GetDump().GetBytes();
    for (uint32_t j = 0; j < m_ImageCount; ++j) {
        const auto* table = reinterpret_cast<const CImageInfo*>(dump + index[j].RecordOffset);
        CImage& image = m_Images[j];
        const int surface = SurfaceIndexAt(table->SurfaceOffset, surfaceCount);
        if (surface < 0) {
            core::CLog::Instance().Print("texman", core::LogWarning, "Image \"%s\" names no surface",
                                         table->Name.GetText());
            image.SetInfo(table, false);
            continue;
        }
        const SSurfaceTexture& texture = textures[surface];
        image.SetTexture(texture.Texture);
        if (texture.SizedFromFile || (texture.Texture->GetFlags() & CTexture::FlagSizeFromFile))
            image.SetInfo(WholeTextureTable(*table, *texture.Texture), true);
        else
            image.SetInfo(table, false);
    }
    core::CLog::Instance().Print("texman", core::LogTrace, "Texture information created in %dms",
                                 static_cast<int>(core::GetTickCount() - start));
}

void CTextureManager::ReleaseTextureTable()
{
    FreePreloadList();
    m_Images.reset();
    m_ImageCount = 0;
    m_Declarations = nullptr;
    m_TableBuilt = false;
    // Another set of declarations may name the same files whole: pictures, and the sounds
    // and videos of the data set that follows.
    core::ForgetToldFiles();
    // The declared records point into the declarations, which may go after this.
    m_Pool.RemoveUnused();
}

CImage* CTextureManager::FindImage(const char* name)
{
    if (!name || !*name || !m_TableBuilt || !m_Declarations)
        return nullptr;
    const core::CNameString88 key(name);
    if (key.IsEmpty())
        return nullptr;
    const core::STexImageIndexEntry* entry = m_Declarations->FindImage(key.GetText());
    if (!entry)
        return nullptr;
    const auto found = static_cast<uint32_t>(entry - m_Declarations->GetImageTable());
    return found < m_ImageCount ? &m_Images[found] : nullptr;
}

} // namespace kt::graphics
