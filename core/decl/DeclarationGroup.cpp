/*
 * Adds sub-groups to a group and finds them by exact, case-sensitive name.
 */
#include "core/decl/DeclarationGroup.h"

#include <cstring>

namespace kt::core {

CDeclarationGroup& CDeclarationGroup::AddGroup()
{
    m_Groups.emplace_back();
    return m_Groups.back();
}

CDeclarationGroup* CDeclarationGroup::FindGroup(const char* name, bool recursive)
{
    if (!name)
        return nullptr;
    for (CDeclarationGroup& group : m_Groups) {
        if (std::strcmp(group.GetName().GetText(), name) == 0)
            return &group;
    }
    if (recursive) {
        // Each branch is searched to its full depth before the next, so a match two levels below
        // the first group wins over one directly inside the second.
        for (CDeclarationGroup& group : m_Groups) {
            if (CDeclarationGroup* found = group.FindGroup(name, true))
                return found;
        }
    }
    return nullptr;
}

} // namespace kt::core
