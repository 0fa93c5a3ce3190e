#pragma once
#include "core/decl/BinDump.h"

namespace kt::core {

// The transparency masks of images ("properties/texturesalpha.bindump", run-length
// coded), for hit tests pixel by pixel without reading textures back.
class CTextureAlphaDeclarations {
public:
    // Loads the dump on first use.
    static CTextureAlphaDeclarations& Instance();

    // Reads the dump again through the file system; false (and nothing held) when it is
    // missing, has a wrong magic or version, or is damaged.
    bool Load();
    bool IsLoaded() const { return !m_Dump.IsEmpty(); }
    // The mask value of the image's pixel; false for an image without a mask and for a
    // point outside it.
    bool HitTest(const char* imageName, int x, int y) const;

    CTextureAlphaDeclarations(const CTextureAlphaDeclarations&) = delete;
    CTextureAlphaDeclarations& operator=(const CTextureAlphaDeclarations&) = delete;

private:
    CTextureAlphaDeclarations() { Load(); }

    CBinDump m_Dump; // borrowed from the file system
};

// The hit test over an alpha dump that passed CheckTextureAlphaDump.
bool HitTestAlphaDump(const CByteReader& dump, const char* imageName, int x, int y);

} // namespace kt::core
