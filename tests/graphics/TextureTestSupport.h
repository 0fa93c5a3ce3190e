#pragma once
// Declared textures for the texture manager's tests: picture files and a
// "properties/resources.xml" in a working folder of their own, read through the file
// system as the game reads them.
#include "GraphicsTestSupport.h"

#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "graphics/image/SurfaceInfo.h"

#include <png.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kt::graphics::test {

using Bytes = std::vector<uint8_t>;

inline void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// An 8-bit RGBA PNG of 0xAARRGGBB pixels, rows top first.
inline Bytes ArgbPng(int width, int height, const std::vector<uint32_t>& pixels)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    Bytes row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[size_t(y) * width + x];
            const uint8_t rgba[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
            std::memcpy(&row[size_t(x) * 4], rgba, 4);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline Bytes SolidPng(int width, int height, uint32_t argb)
{
    return ArgbPng(width, height, std::vector<uint32_t>(size_t(width) * height, argb));
}

// Runs the file system in a fresh working folder (language from the locale given to
// Start) and holds the texture declarations built from the folder's resources.xml; the
// texture manager's table goes with it.
class CDeclaredTextures {
public:
    CDeclaredTextures()
    {
        static std::atomic<int> counter{0};
        m_Folder = std::filesystem::temp_directory_path() /
                   ("kt_textures_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        m_OldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder);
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
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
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
        const std::filesystem::path path = m_Folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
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
    std::filesystem::path m_Folder;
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
