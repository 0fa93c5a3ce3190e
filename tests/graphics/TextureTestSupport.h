#pragma once
// Declared textures for the texture manager's tests: picture files and a
// "properties/resources.xml" in a working folder of their own, read through the file
// system as the game reads them.
#include "GraphicsTestSupport.h"
#include "image/ImageTestFiles.h"

#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "graphics/image/SurfaceInfo.h"
#include "tests/support/TempFiles.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kt::graphics::test {

// An 8-bit RGBA PNG of 0xAARRGGBB pixels, rows top first.
inline Bytes ArgbPng(int width, int height, const std::vector<uint32_t>& pixels)
{
    Bytes rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size() / 4; ++i) {
        const uint32_t p = pixels[i];
        const uint8_t bytes[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
        std::memcpy(&rgba[i * 4], bytes, 4);
    }
    return RgbaPng(width, height, rgba.data());
}

inline Bytes SolidPng(int width, int height, uint32_t argb)
{
    return ArgbPng(width, height, std::vector<uint32_t>(size_t(width) * height, argb));
}

// A PNG of pixels that do not compress away, cut after half its bytes: its header reads,
// its picture data ends early.
inline Bytes CutPng(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    uint32_t state = 12345;
    for (uint32_t& pixel : pixels) {
        state = state * 1103515245u + 12345u;
        pixel = state | 0xFF000000u;
    }
    Bytes whole = ArgbPng(width, height, pixels);
    whole.resize(whole.size() / 2);
    return whole;
}

// Runs the file system in a fresh working folder (language from the locale given to
// Start) and holds the texture declarations built from the folder's resources.xml; the
// texture manager's table goes with it.
class CDeclaredTextures {
public:
    CDeclaredTextures()
    {
        m_OldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        const char* locale = std::getenv("LC_ALL");
        m_HadLocale = locale != nullptr;
        if (locale)
            m_OldLocale = locale;
        Start(nullptr);
    }
    ~CDeclaredTextures()
    {
        CTextureManager::Instance().ReleaseTextureTable();
        core::CTextureDeclarations& declarations = core::CTextureDeclarations::Instance();
        declarations.SetSurfaceInfoReader(nullptr);
        std::filesystem::remove_all(m_Folder / "properties");
        declarations.Load(); // nothing to load: lets go of the dump before the file system goes
        core::CFileSystem::Destroy();
        std::filesystem::current_path(m_OldDirectory);
        if (m_HadLocale)
            ::setenv("LC_ALL", m_OldLocale.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    CDeclaredTextures(const CDeclaredTextures&) = delete;
    CDeclaredTextures& operator=(const CDeclaredTextures&) = delete;

    // The file system as the program starts it, with the language of the locale.
    void Start(const char* locale)
    {
        core::CFileSystem::Destroy();
        if (locale)
            ::setenv("LC_ALL", locale, 1);
        else
            ::setenv("LC_ALL", "C", 1);
        core::CFileSystem::Instance();
    }

    void Write(const std::string& name, const Bytes& bytes) const
    {
        kt::test::WriteDiskFile(m_Folder / name, std::string(bytes.begin(), bytes.end()));
    }

    // Loads the declarations of the resources.xml body and builds the manager's table.
    bool Declare(const std::string& body) const
    {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>" + body + "</resources>";
        Write("properties/resources.xml", Bytes(xml.begin(), xml.end()));
        core::CTextureDeclarations& declarations = core::CTextureDeclarations::Instance();
        declarations.SetSurfaceInfoReader(ReadSurfaceInfo);
        if (!declarations.Load())
            return false;
        CTextureManager::Instance().BuildTextureTable(declarations);
        return CTextureManager::Instance().IsTableBuilt();
    }

private:
    kt::test::CTempFolder m_Folder{"kt_textures"};
    std::filesystem::path m_OldDirectory;
    bool m_HadLocale = false;
    std::string m_OldLocale;
};

// An XML surface declaration and a one-part image covering it.
inline std::string SurfaceXml(const std::string& path, int width, int height)
{
    return "<surface path=\"" + path + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"/>";
}

inline std::string ImageXml(const std::string& id, const std::string& path, int width, int height)
{
    return "<image id=\"" + id + "\" path=\"" + path + "\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"" +
           std::to_string(width) + "\" rect_h=\"" + std::to_string(height) + "\"/></image>";
}

// The texture's pixels read back from its device texture.
inline std::vector<uint32_t> ReadTexture(CTexture& texture)
{
    const bool hadCopy = texture.GetCpuCopy() != nullptr;
    if (!hadCopy)
        texture.AllocateCpuCopy();
    texture.Readback();
    std::vector<uint32_t> pixels(texture.GetCpuCopy(),
                                 texture.GetCpuCopy() + size_t(texture.GetWidth()) * texture.GetHeight());
    if (!hadCopy)
        texture.FreeCpuCopy();
    return pixels;
}

} // namespace kt::graphics::test
