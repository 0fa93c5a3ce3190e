#pragma once
#include "core/decl/DeclarationGroup.h"
#include "core/decl/DeclarationSource.h"

#include <cstdint>

namespace kt::core {

// The tree of declared resources (the fonts of "properties/fonts.xml"); itself the root
// group.
class CResourceDeclarations : public CDeclarationGroup {
public:
    CDeclarationGroup& Get() { return *this; }

    // Reads a declaration file through the file system into the tree: into the root, or
    // into the root's sub-group of that name (made when missing). False when the file is
    // missing, cannot be read, is not readable XML or holds a document of another kind
    // (told, but for a missing file); the caller says what that costs. A file that ends
    // inside an open element is told, and what it held is kept.
    bool LoadFile(const char* fileName, const char* groupName);
    // What the last LoadFile found wrong, each told in the log as it was found.
    const CDeclarationProblems& GetProblems() const { return m_Problems; }

private:
    bool LoadText(const char* text, uint32_t length, const char* groupName, int& openAtEnd);

    CDeclarationProblems m_Problems{"resdecl"};
};

} // namespace kt::core
