#include "core/decl/ResourceDeclarations.h"

#include "core/diag/Log.h"
#include "core/decl/DeclarationSource.h"
#include "core/text/Utf.h"

#include <set>

namespace kt::core {
namespace {

// What one nesting level of the document refers to.
enum LevelKind : uintptr_t { LevelNothing = 0, LevelGroup = 1, LevelDeclaration = 2 };

struct LoadContext {
    CDeclarationGroup* target;
    std::set<const char*> ids; // interned texts: one pointer per distinct id
};

// Level words: kind, the group (of a group level, or holding a declaration), the
// declaration's index in that group.
CDeclarationGroup* LevelGroupOf(const XmlStackEntry& entry)
{
    return reinterpret_cast<CDeclarationGroup*>(entry.user[1]);
}

void Refer(XmlStackEntry& entry, LevelKind kind, CDeclarationGroup* group, size_t index)
{
    entry.user[0] = kind;
    entry.user[1] = reinterpret_cast<uintptr_t>(group);
    entry.user[2] = index;
}

void OnElementStart(void* context, XmlStackEntry* stack, int depth)
{
    auto* load = static_cast<LoadContext*>(context);
    XmlStackEntry& entry = stack[depth];
    Refer(entry, LevelNothing, nullptr, 0);
    if (depth == 0) {
        Refer(entry, LevelGroup, load->target, 0);
        return;
    }
    // Groups and fonts belong only directly inside a group; anywhere else they have
    // no parent and are skipped with everything inside them.
    const XmlStackEntry& parent = stack[depth - 1];
    if (parent.user[0] != LevelGroup)
        return;
    CDeclarationGroup* parentGroup = LevelGroupOf(parent);
    if (XmlNameIs(entry.name, "group")) {
        Refer(entry, LevelGroup, &parentGroup->AddGroup(), 0);
    } else if (XmlNameIs(entry.name, "font")) {
        std::vector<FontDeclaration>& declarations = parentGroup->GetDeclarations();
        declarations.emplace_back();
        declarations.back().group = parentGroup->GetName();
        Refer(entry, LevelDeclaration, parentGroup, declarations.size() - 1);
    }
}

void OnAttribute(void* context, XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value, bool)
{
    const XmlStackEntry& entry = stack[depth];
    CDeclarationGroup* group = LevelGroupOf(entry);
    if (entry.user[0] == LevelDeclaration) {
        group->GetDeclarations()[entry.user[2]].SetAttribute(name, value);
    } else if (entry.user[0] == LevelGroup) {
        if (XmlNameIs(name, "id"))
            group->SetName(CInternedName(CNameString88(value.data, value.length)));
        else if (XmlNameIs(name, "flags"))
            group->SetFlags(0); // no value of the flags has a meaning
    }
}

void OnStartTagEnd(void* context, XmlStackEntry* stack, int depth)
{
    auto* load = static_cast<LoadContext*>(context);
    XmlStackEntry& entry = stack[depth];
    if (entry.user[0] != LevelDeclaration)
        return;
    std::vector<FontDeclaration>& declarations = LevelGroupOf(entry)->GetDeclarations();
    FontDeclaration& declaration = declarations[entry.user[2]];
    declaration.OnLoaded();
    if (!load->ids.insert(declaration.id.GetText()).second) {
        CLog::Instance().Print("resdecl", LogWarning, u"Resource declaration \"%ls\" already loaded.",
                               Utf8ToWide(declaration.id.GetText()).c_str());
        // Nothing was added to the group since this declaration: it is the last one.
        declarations.pop_back();
        Refer(entry, LevelNothing, nullptr, 0);
    }
}

} // namespace

bool CResourceDeclarations::LoadFile(const char* fileName, const char* groupName)
{
    m_Problems.Clear();
    CDeclarationSource source(fileName, CDeclarationSource::EFrom::FileSystem);
    if (!source.Open(m_Problems, false))
        return false;
    int open = 0;
    const bool parsed = LoadText(source.GetText(), source.GetSize(), groupName, open);
    // The fonts declared before the damage are kept. The outermost element may have
    // any name: it stands for the target group.
    return source.CheckParse(parsed, open, {}, m_Problems);
}

bool CResourceDeclarations::LoadText(const char* text, uint32_t length, const char* groupName, int& openAtEnd)
{
    const bool named = groupName && *groupName;
    CDeclarationGroup* target = this;
    if (named) {
        target = FindGroup(groupName, false);
        if (!target)
            target = &AddGroup();
    }
    LoadContext context{target, {}};
    const bool parsed = ParseXml(text, length, &context, OnElementStart, OnAttribute, OnStartTagEnd, nullptr, nullptr,
                                 &openAtEnd);
    if (named)
        target->SetName(CInternedName(CNameString88(groupName)));
    return parsed;
}

} // namespace kt::core
