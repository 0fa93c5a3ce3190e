#pragma once
#include "core/decl/DeclarationGroup.h"
#include "core/strings/NameString.h"

#include <map>

namespace kt::core {

// Resources made from a declaration tree and kept by the declarations' ids.
template <typename TResource, typename TDeclaration>
class CResourceManager {
public:
    virtual ~CResourceManager() = default;

    // Child groups first, recursively, then the group's declarations in order; each
    // loaded resource replaces one of the same id. `count` (when given) counts every
    // declaration visited, loaded or not.
    virtual void LoadGroup(const CDeclarationGroup& group, int* count = nullptr)
    {
        for (const CDeclarationGroup& child : group.GetGroups())
            LoadGroup(child, count);
        for (const TDeclaration& declaration : group.GetDeclarations()) {
            TResource resource;
            if (LoadResource(declaration, resource))
                m_Resources[Key(declaration)] = resource;
            if (count)
                ++*count;
        }
    }

    // The same walk; a declaration whose id already has a resource is loaded again into
    // that object. The flag only passes on to the child groups.
    virtual void LoadGroupPart(const CDeclarationGroup& group, bool flag, int* count = nullptr)
    {
        for (const CDeclarationGroup& child : group.GetGroups())
            LoadGroupPart(child, flag, count);
        for (const TDeclaration& declaration : group.GetDeclarations()) {
            const auto found = m_Resources.find(Key(declaration));
            if (found != m_Resources.end()) {
                ReloadResource(declaration, found->second);
            } else {
                TResource resource;
                if (LoadResource(declaration, resource))
                    m_Resources[Key(declaration)] = resource;
            }
            if (count)
                ++*count;
        }
    }

    virtual bool LoadResource(const TDeclaration& declaration, TResource& resource) = 0;
    virtual bool ReloadResource(const TDeclaration& declaration, TResource& resource) = 0;

protected:
    struct SNameOrder {
        bool operator()(const CNameString88& a, const CNameString88& b) const { return a.Compare(b) < 0; }
    };

    static CNameString88 Key(const TDeclaration& declaration) { return CNameString88(declaration.id.GetText()); }

    std::map<CNameString88, TResource, SNameOrder> m_Resources;
};

} // namespace kt::core
