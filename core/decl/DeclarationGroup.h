#pragma once
#include "core/decl/Declaration.h"

#include <cstdint>
#include <list>
#include <vector>

namespace kt::core {

// A named group of declarations and sub-groups, in document order.
class CDeclarationGroup {
public:
    const CInternedName& GetName() const { return m_Name; }
    void SetName(const CInternedName& name) { m_Name = name; }
    uintptr_t GetFlags() const { return m_Flags; }
    void SetFlags(uintptr_t flags) { m_Flags = flags; }

    // A list, so a group keeps its place while siblings are added.
    std::list<CDeclarationGroup>& GetGroups() { return m_Groups; }
    const std::list<CDeclarationGroup>& GetGroups() const { return m_Groups; }
    std::vector<FontDeclaration>& GetDeclarations() { return m_Declarations; }
    const std::vector<FontDeclaration>& GetDeclarations() const { return m_Declarations; }

    CDeclarationGroup& AddGroup();
    // The direct sub-groups first, in order; then, when recursive, the groups below each
    // of them in turn. Null when none has the name.
    CDeclarationGroup* FindGroup(const char* name, bool recursive);

private:
    CInternedName m_Name;
    uintptr_t m_Flags = 0;
    std::list<CDeclarationGroup> m_Groups;
    std::vector<FontDeclaration> m_Declarations;
};

} // namespace kt::core
