#pragma once
#include "core/decl/Declaration.h"
#include "graphics/text/Font.h"
#include "graphics/text/ResourceManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kt::graphics {
struct CFontProperties;
}

namespace kt::core {

// Every declared font, by id. A font properties file becomes one glyph block, shared by
// all fonts that name the file; a block comes from the file's dump (the path followed
// by ".bindump") when one is present and sound, else from the XML. Created on first
// use, never destroyed; blocks are never freed. Main thread only.
class CFontManager : public CResourceManager<graphics::CFont, FontDeclaration> {
public:
    static CFontManager& Instance();

    bool LoadResource(const FontDeclaration& declaration, graphics::CFont& font) override;
    // Loads and reports success whatever happened.
    bool ReloadResource(const FontDeclaration& declaration, graphics::CFont& font) override;
    // LoadResource with the font's picture already looked up (null: none).
    bool LoadFont(const FontDeclaration& declaration, graphics::CImage* image, graphics::CFont& font);

    // Null for a name that has no font.
    graphics::CFont* FindFont(const char* name);
    // Writes the dump of every block built from XML; a dump that cannot be written is
    // logged and skipped. Always true.
    bool WriteDumps();

    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

private:
    struct SFileEntry {
        bool DumpPending = false; // built from XML, dump not yet written
        const graphics::SFontBlockHeader* Block = nullptr;
    };

    CFontManager() = default;
    ~CFontManager() override = default;

    // A sound dump becomes the file's block; false (reported) when it is unusable.
    bool EnterDump(const std::string& file, const std::string& dumpPath);
    bool BuildFromXml(const FontDeclaration& declaration, graphics::CImage* image, graphics::CFont& font);
    const graphics::SFontBlockHeader* Keep(std::unique_ptr<uint32_t[]> block);

    std::map<std::string, SFileEntry> m_Files; // properties path as declared
    std::vector<std::unique_ptr<uint32_t[]>> m_Blocks;
};

} // namespace kt::core
