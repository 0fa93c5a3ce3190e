#include "core/settings/SettingsGroup.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/fs/MappedFile.h"
#include "core/fs/PathFunctions.h"
#include "core/text/Utf.h"
#include "core/xml/XmlDamage.h"
#include "core/xml/XmlLineCounter.h"
#include "core/xml/XmlParser.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace kt::core {
namespace {

// Elements of this name make no group: they give their "name" as the key under which
// the elements directly inside them are added to the enclosing group.
constexpr char kNamedObject[] = "named_object";

// Parser stack word holding the group made for a level (null for a "named_object").
constexpr int kGroupWord = 0;

// The names of the files read, kept for the process: every group read from a file points
// at its name, and a program reads few files.
const std::string* InternSourceFile(const char* name)
{
    if (!name || !*name)
        return nullptr;
    static std::mutex* lock = new std::mutex;
    static std::set<std::string>* names = new std::set<std::string>;
    const std::lock_guard<std::mutex> hold(*lock);
    return &*names->insert(name).first;
}

} // namespace

// What one parse builds the tree with.
class CSettingsTreeBuilder {
public:
    CSettingsTreeBuilder(CSettingsGroup* target, const char* text, uint32_t length, const char* sourceFile)
        : Target(target), m_SourceFile(InternSourceFile(sourceFile)), m_Lines(text, length)
    {
    }

    // Element and attribute names repeat throughout a file; each distinct one is interned
    // once per load. Names are never entity-decoded, so they point into the loaded bytes.
    const CInternedName& Intern(const XmlPiece& piece)
    {
        const std::string_view text(piece.data, piece.length);
        const auto found = Names.find(text);
        if (found != Names.end())
            return found->second;
        // The name string cuts what does not fit.
        return Names.emplace(text, CInternedName(CNameString88(piece.data, piece.length))).first->second;
    }

    CSettingsGroupPtr MakeGroup(const XmlPiece& name)
    {
        CSettingsGroupPtr group(new CSettingsGroup(Intern(name)));
        group->m_SourceFile = m_SourceFile;
        group->m_SourceLine = m_Lines.LineOf(name.data);
        return group;
    }

    CSettingsGroup* Target;
    // The pending key of each "named_object" level.
    CInternedName Keys[kXmlStackSize];
    std::unordered_map<std::string_view, CInternedName> Names;

private:
    const std::string* m_SourceFile;
    CXmlLineCounter m_Lines;
};

namespace {

bool EqualsNoCase(const XmlPiece& piece, const char* text)
{
    const size_t length = std::strlen(text);
    if (piece.length != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = piece.data[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != text[i])
            return false;
    }
    return true;
}

CSettingsGroup* GroupOf(const XmlStackEntry& entry)
{
    return reinterpret_cast<CSettingsGroup*>(entry.user[kGroupWord]);
}

void OnElementStart(void* context, XmlStackEntry* stack, int depth)
{
    auto& load = *static_cast<CSettingsTreeBuilder*>(context);
    XmlStackEntry& entry = stack[depth];
    if (EqualsNoCase(entry.name, kNamedObject)) {
        entry.user[kGroupWord] = 0;
        load.Keys[depth] = CInternedName();
        return;
    }
    CSettingsGroupPtr group = load.MakeGroup(entry.name);
    entry.user[kGroupWord] = reinterpret_cast<uintptr_t>(group.get());

    CSettingsGroup* parent = load.Target;
    CInternedName key;
    if (depth > 0) {
        parent = GroupOf(stack[depth - 1]);
        if (!parent) {
            // Inside a "named_object": the nearest enclosing group, or the load target
            // when the "named_object" has none above it.
            key = load.Keys[depth - 1];
            parent = load.Target;
            for (int level = depth - 2; level >= 0; --level) {
                if (CSettingsGroup* above = GroupOf(stack[level])) {
                    parent = above;
                    break;
                }
            }
        }
    }
    parent->AddChild(group, key);
}

void OnAttribute(void* context, XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value, bool)
{
    auto& load = *static_cast<CSettingsTreeBuilder*>(context);
    const std::string_view text(value.data, value.length);
    if (CSettingsGroup* group = GroupOf(stack[depth])) {
        group->SetAttribute(load.Intern(name), CSettingsRefCountedConstString(text));
        return;
    }
    // A value may be entity-decoded into the parser's scratch space: never cached.
    if (EqualsNoCase(name, "name"))
        load.Keys[depth] = CInternedName(CNameString88(value.data, value.length));
}

// What was read before the damage is kept, and the log says so.
std::string ReportDamage(const std::string& path, const uint8_t* bytes, uint32_t size, int open)
{
    std::string damage = DescribeXmlDamage(path, reinterpret_cast<const char*>(bytes), size, open);
    if (!damage.empty())
        CLog::Instance().Print("core", LogError, "CSettings::LoadXml: %s, what it held so far is used", damage.c_str());
    return damage;
}

// A document the parser refused, named with where it could tell; returns what is wrong.
std::string ReportUnreadableXml(const std::string& name, const uint8_t* bytes, uint32_t size)
{
    std::string what = DescribeUnreadableXml(reinterpret_cast<const char*>(bytes), size);
    CLog::Instance().Print("core", LogError, "%s %s", name.c_str(), what.c_str());
    return what;
}

} // namespace

bool CSettingsGroup::ParseXml(const char* bytes, uint32_t length, int* openAtEnd, const char* sourceFile)
{
    CSettingsTreeBuilder context(this, bytes, length, sourceFile);
    return ::kt::core::ParseXml(bytes, length, &context, OnElementStart, OnAttribute, nullptr, nullptr, nullptr,
                                openAtEnd);
}

bool CSettingsGroup::ParseXml(const char* text)
{
    return text && ParseXml(text, static_cast<uint32_t>(std::strlen(text)));
}

bool CSettingsGroup::LoadXml(const char* path, int* openAtEnd, std::string* damage, SUnreadFile* unread)
{
    if (damage)
        damage->clear();
    CLog::Instance().Print("core", LogTrace, "CSettings::LoadXml loading %s", path);
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    SUnreadFile whyNot;
    const uint8_t* bytes = files.ReadFile(path, size, &whyNot);
    bool parsed = false;
    int open = 0;
    if (bytes) {
        const std::string fileRead = CFileSystem::NameOfRead(bytes, path);
        parsed = ParseXml(reinterpret_cast<const char*>(bytes), size, &open, fileRead.c_str());
        const std::string told = parsed ? ReportDamage(path, bytes, size, open) : std::string();
        // The file read is the one named: a language copy, an entry of a pack.
        if (!parsed)
            whyNot = {fileRead, ReportUnreadableXml(fileRead, bytes, size)};
        if (damage)
            *damage = told;
        files.ReleaseFile(bytes);
    } else if (whyNot.Path.empty()) {
        whyNot = {path, "is missing"};
    }
    if (!parsed) {
        CLog::Instance().Print("core", LogError, "CSettings::LoadXml failed on file %s: %s %s", path,
                               whyNot.Path.c_str(), whyNot.What.c_str());
        if (unread)
            *unread = whyNot;
    }
    if (openAtEnd)
        *openAtEnd = parsed ? open : 0;
    return parsed;
}

bool CSettingsGroup::LoadXml(const std::u16string& path, int* openAtEnd)
{
    CLog::Instance().Print("core", LogTrace, u"CSettings::LoadXml loading %ls", path.c_str());
    std::u16string fullPath = path;
    if (!path.empty() && path.front() != u'/') {
        std::error_code error;
        const std::u16string current = Utf8ToWide(std::filesystem::current_path(error).string());
        if (!error)
            fullPath = current + u'/' + path;
    }
    uint32_t size = 0;
    const uint8_t* bytes = MapFileW(fullPath, &size);
    bool parsed = false;
    int open = 0;
    if (bytes) {
        const std::string name = WideToUtf8(path);
        parsed = ParseXml(reinterpret_cast<const char*>(bytes), size, &open, name.c_str());
        if (parsed)
            ReportDamage(name, bytes, size, open);
        else
            ReportUnreadableXml(name, bytes, size);
        UnmapFile(bytes);
    }
    if (!parsed)
        CLog::Instance().Print("core", LogError, u"CSettings::LoadXml failed on file %ls", path.c_str());
    if (openAtEnd)
        *openAtEnd = parsed ? open : 0;
    return parsed;
}

size_t CSettingsGroup::LoadFiles(const std::u16string& mask, const std::u16string& fallbackMask)
{
    std::vector<std::u16string> files;
    FindFiles(files, mask);
    if (files.empty())
        FindFiles(files, fallbackMask);
    for (const std::u16string& file : files)
        LoadXml(WideToUtf8(file).c_str());
    return files.size();
}

bool CSettingsGroup::LoadFileSet(CSettingsGroup& target, const std::u16string& mask, const std::u16string& fallbackMask,
                                 const CNameString88& groupName, const CNameString88& sectionName, bool swap)
{
    CSettingsGroup loaded;
    if (swap)
        loaded.LoadFiles(fallbackMask, mask);
    else
        loaded.LoadFiles(mask, fallbackMask);
    CSettingsGroupPtr group(new CSettingsGroup(groupName));
    target.AddChild(group);
    const CInternedName section(sectionName);
    for (const CSettingsGroupPtr& outer : loaded.m_Children) {
        if (outer->m_Name != section)
            continue;
        for (const CSettingsGroupPtr& child : outer->m_Children) {
            CSettingsGroupPtr copy(new CSettingsGroup);
            child->CopyTo(*copy);
            group->AddChild(copy);
        }
    }
    return true;
}

} // namespace kt::core
