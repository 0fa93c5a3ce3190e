/*
 * Loads fonts and keeps the glyph blocks they point into. LoadFont gives the font its name, colour
 * and picture, then looks for a block in three places in turn: the blocks already entered in
 * m_Files, the binary dump, and the XML properties file. EnterDump and BuildFromXml both hand
 * their block to Keep and enter it in m_Files under the declared path, which is how later fonts of
 * the same file share it. WriteDumps saves the blocks that came from XML.
 */
#include "graphics/text/FontManager.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "core/xml/XmlDamage.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontBlockBuilder.h"
#include "graphics/text/FontProperties.h"
#include "platform/fs/AtomicFile.h"

#include <cstdio>
#include <cstring>

namespace kt::core {

namespace {

graphics::CImage* FindFontImage(const CInternedName& name)
{
    return graphics::CTextureManager::Instance().FindImage(name.GetText());
}

} // namespace

CFontManager& CFontManager::Instance()
{
    // The object is never deleted, so its blocks stay valid even for code that runs during static
    // destruction.
    static CFontManager* instance = new CFontManager();
    return *instance;
}

bool CFontManager::LoadResource(const FontDeclaration& declaration, graphics::CFont& font)
{
    return LoadFont(declaration, FindFontImage(declaration.image), font);
}

bool CFontManager::ReloadResource(const FontDeclaration& declaration, graphics::CFont& font)
{
    // A file already in m_Files is not read again: a reload renews name, colour and picture but
    // takes the file's block from there. After a failure the font keeps the block it had.
    LoadResource(declaration, font);
    return true;
}

bool CFontManager::LoadFont(const FontDeclaration& declaration, graphics::CImage* image, graphics::CFont& font)
{
    // Set first, because the error messages below and in BuildFromXml take the name from the font.
    font.SetName(CNameString88(declaration.id.GetText()));
    font.SetColor(declaration.color);
    font.SetImage(image);
    if (!image) {
        CLog::Instance().Print("font", LogError, "Cannot find '%s' font's texture '%s'", font.GetName().GetText(),
                               declaration.image.GetText());
        return false;
    }
    const auto known = m_Files.find(declaration.file);
    if (known != m_Files.end()) {
        font.SetBlock(known->second.Block);
        return true;
    }
    CFileSystem& files = CFileSystem::Instance();
    // EnterDump comes last in the test, as it reports a bad dump in a message box. Once it
    // succeeds the file is in m_Files, so the second LoadFont call ends at the lookup above;
    // otherwise the XML is tried.
    const std::string dumpPath = declaration.file + ".bindump";
    // A language's own copy of the properties file always wins over the dump.
    if (files.FileExists(dumpPath.c_str()) && !files.LocalizedFileExists(declaration.file.c_str()) &&
        EnterDump(declaration.file, dumpPath))
        return LoadFont(declaration, image, font);
    return BuildFromXml(declaration, image, font);
}

bool CFontManager::EnterDump(const std::string& file, const std::string& dumpPath)
{
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    SUnreadFile unread;
    const uint8_t* bytes = files.ReadFile(dumpPath.c_str(), size, &unread);
    // Stands for the case of no bytes; CheckFontBlock overwrites it when it refuses the block.
    std::string problem = unread.What.empty() ? std::string("cannot be read") : unread.What;
    if (bytes && graphics::CheckFontBlock(bytes, size, problem)) {
        // A copy of its own: the block must not change or vanish under the fonts once
        // checked, and the file's mapping is let go.
        std::unique_ptr<uint32_t[]> block = graphics::AllocateFontBlock(size);
        std::memcpy(block.get(), bytes, size);
        files.ReleaseFile(bytes);
        // False, because the dump this block came from is already on disk.
        m_Files[file] = SFileEntry{false, Keep(std::move(block))};
        return true;
    }
    // The file read: a language copy when that is it.
    const std::string fileRead = bytes ? CFileSystem::NameOfRead(bytes, dumpPath) : unread.Path.empty() ? dumpPath
                                                                                                          : unread.Path;
    // Released only after NameOfRead has had the pointer.
    files.ReleaseFile(bytes);
    CLog::Instance().Print("font", LogError, "Font dump '%s' is unusable: %s", fileRead.c_str(), problem.c_str());
    ShowMessageBoxFormat("Error", "'%s' has wrong format version or is corrupted.", fileRead.c_str());
    return false;
}

bool CFontManager::BuildFromXml(const FontDeclaration& declaration, graphics::CImage* image, graphics::CFont& font)
{
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    SUnreadFile unread;
    const uint8_t* text = files.ReadFile(declaration.file.c_str(), size, &unread);
    if (!text) {
        // An empty path is taken as no file found; otherwise the message names the file and what
        // went wrong with it.
        if (unread.Path.empty())
            CLog::Instance().Print("font", LogError, "Cannot find '%s' font's properties file '%s'",
                                   font.GetName().GetText(), declaration.file.c_str());
        else
            CLog::Instance().Print("font", LogError, "Font '%s': its properties file %s %s", font.GetName().GetText(),
                                   unread.Path.c_str(), unread.What.c_str());
        return false;
    }
    graphics::CFontProperties properties;
    properties.Name = font.GetName();
    properties.Color = declaration.color;
    // The parser needs the image to notice glyph rectangles on a picture of several frames.
    properties.Image = image;
    const char* xml = reinterpret_cast<const char*>(text);
    const int open =
        graphics::ParseFontProperties(xml, size, properties, CFileSystem::NameOfRead(text, declaration.file).c_str());
    // Is given the text itself, so it must come before the release.
    ReportXmlDamage("font", declaration.file, xml, size, open);
    files.ReleaseFile(text);
    if (properties.RectOnAnimatedImage) {
        CLog::Instance().Print("font", LogError, "Font '%s' has glyph rectangles on image '%s' of %d frames",
                               font.GetName().GetText(), declaration.image.GetText(), image->GetFrameCount());
        return false;
    }
    // Runs before BindFontTexture, which replaces the space glyph and with it any kerning given
    // here.
    graphics::ApplyFontPairs(properties);

    const graphics::CTexture* texture = image->GetTexture();
    if (!texture) {
        CLog::Instance().Print("font", LogError, "Font '%s' has no texture", font.GetName().GetText());
        return false;
    }
    graphics::BindFontTexture(properties, texture->GetWidth(), texture->GetHeight());
    uint32_t blockSize = 0;
    const graphics::SFontBlockHeader* block = Keep(graphics::BuildFontBlock(properties, blockSize));
    font.SetBlock(block);
    // Entered only after every step has worked, so a file that failed is tried again for the next
    // font that names it; true leaves its dump to WriteDumps.
    m_Files[declaration.file] = SFileEntry{true, block};
    return true;
}

const graphics::SFontBlockHeader* CFontManager::Keep(std::unique_ptr<uint32_t[]> block)
{
    // Growing the vector moves the owning pointers and not the arrays, so block addresses given
    // out earlier stay valid.
    m_Blocks.push_back(std::move(block));
    return reinterpret_cast<const graphics::SFontBlockHeader*>(m_Blocks.back().get());
}

graphics::CFont* CFontManager::FindFont(const char* name)
{
    if (!name)
        return nullptr;
    const auto found = m_Resources.find(CNameString88(name));
    return found != m_Resources.end() ? &found->second : nullptr;
}

bool CFontManager::WriteDumps()
{
    for (const auto& [file, entry] : m_Files) {
        if (!entry.DumpPending)
            continue;
        // The same name that LoadFont looks for, so a later run can take the dump instead of the
        // XML.
        const std::string path = file + ".bindump";
        std::string error;
        if (!platform::WriteFileAtomically(path, entry.Block, entry.Block->Size, error))
            CLog::Instance().Print("font", LogWarning, "font dump not written: %s", error.c_str());
    }
    return true;
}

} // namespace kt::core
