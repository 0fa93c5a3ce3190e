#pragma once
#include "core/decl/DeclarationGroup.h"

#include <cstdint>

namespace kt::core {

// The tree of declared resources (the fonts of "properties/fonts.xml"); itself the root
// group.
class CResourceDeclarations : public CDeclarationGroup {
public:
    CDeclarationGroup& Get() { return *this; }

    // Reads a declaration file through the file system into the tree: into the root, or
    // into the root's sub-group of that name (made when missing). False when the file is
    // missing or not readable XML; the caller says what that costs. A file that ends
    // inside an open element is logged, naming it, and what it held is kept.
    bool LoadFile(const char* fileName, const char* groupName);

private:
    bool LoadText(const char* text, uint32_t length, const char* groupName, int& openAtEnd);
};

} // namespace kt::core
