#pragma once
#include "core/math/Vector2.h"
#include "core/settings/SettingsRefCountedConstString.h"
#include "core/strings/InternedName.h"
#include "core/strings/NameString.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kt::core {

struct CColor;
struct SUnreadFile;
class CSettingsGroup;
using CSettingsGroupPtr = boost::shared_ptr<CSettingsGroup>;

// One element of the program's XML properties: its name, its attributes and its child
// groups. Names (element, attribute, key) hold at most 87 characters; longer ones are cut.
// Lookups never fail: Find forms return null, Get forms the shared empty group, string or
// name, typed getters 0 or false, and Read forms leave the output as it was.
// Main thread only.
class CSettingsGroup {
public:
    struct Attribute {
        CInternedName Name;
        CSettingsRefCountedConstString Value;
    };
    struct NamedChild {
        CInternedName Key;
        CSettingsGroupPtr Child;
    };

    CSettingsGroup();
    explicit CSettingsGroup(const CNameString88& name);
    explicit CSettingsGroup(const CInternedName& name);
    // Children that outlive this group are detached, so none keeps a dangling parent.
    ~CSettingsGroup();
    CSettingsGroup(const CSettingsGroup&) = delete;
    CSettingsGroup& operator=(const CSettingsGroup&) = delete;

    // Shared empty values the Get lookups return; callers must not modify them.
    static const CSettingsGroupPtr& EmptyGroup();
    static const CSettingsRefCountedConstString& EmptyValue();
    static const CInternedName& EmptyName();

    const CInternedName& GetName() const { return m_Name; }
    CSettingsGroup* GetParent() const { return m_Parent; }

    // Where the element was read, for messages about it: the file (empty for a text parsed
    // without a name) and the line of its start tag (0 for a group made in code). A copy
    // keeps the place of what it copies.
    const std::string& GetSourceFile() const;
    int GetSourceLine() const { return m_SourceLine; }
    // "<file>:<line>", "line <n>" without a file, empty for a group made in code.
    std::string DescribeSource() const;

    // Tree building.
    void AddChild(const CSettingsGroupPtr& child, const CInternedName& key = CInternedName());
    void AddChild(const CSettingsGroupPtr& child, const CNameString88& key);
    // Absent children are ignored.
    void RemoveChild(const CSettingsGroup* child);
    // Adds an entry even when one of that name exists; entries stay sorted by name.
    void SetAttribute(const CInternedName& name, CSettingsRefCountedConstString value);
    void SetAttribute(const char* name, CSettingsRefCountedConstString value);
    // Deep copy into target, which keeps its own children and gets this group's name and
    // attributes.
    void CopyTo(CSettingsGroup& target) const;

    // Navigation. Recursive searches go depth-first: a child's subtree before the next child.
    size_t CountChildren(const CNameString88& name = CNameString88()) const;
    CSettingsGroupPtr FindChild(const CNameString88& name, bool recursive = false) const;
    CSettingsGroupPtr GetChild(const CNameString88& name, bool recursive = false) const;
    CSettingsGroupPtr FindNamedChild(const CNameString88& key, bool recursive = false) const;
    CSettingsGroupPtr GetNamedChild(const CNameString88& key, bool recursive = false) const;
    CSettingsGroupPtr FindChildWithAttribute(const CNameString88& name, const CNameString88& attribute,
                                             std::string_view value, bool recursive = false) const;
    CSettingsGroupPtr GetChildWithAttribute(const CNameString88& name, const CNameString88& attribute,
                                            std::string_view value, bool recursive = false) const;
    CSettingsGroupPtr FindFirstChild() const;
    CSettingsGroupPtr GetFirstChild() const;
    // Every child in document order, for walks over large documents.
    const std::vector<CSettingsGroupPtr>& GetChildren() const { return m_Children; }
    // None for the last child, a group without parent, or a group with the empty name.
    CSettingsGroupPtr FindNextSibling() const;
    CSettingsGroupPtr GetNextSibling() const;

    size_t GetAttributeCount() const { return m_Attributes.size(); }
    // In sorted order; the empty name when out of range.
    const CInternedName& GetAttributeAt(size_t index) const;
    // Every attribute with its value, in sorted order (duplicates included).
    const std::vector<Attribute>& GetAttributes() const { return m_Attributes; }

    // Attribute values. With duplicate names, whichever entry the search meets is used.
    const Attribute* FindAttribute(const CNameString88& name) const;
    bool HasAttribute(const CNameString88& name) const { return FindAttribute(name) != nullptr; }
    const CSettingsRefCountedConstString& GetValue(const CNameString88& name) const;
    // True only for exactly "true".
    bool GetBool(const CNameString88& name) const;
    // An empty value is 0; a value that is not a whole number of the type is logged with
    // the element's file and line, and read as missing.
    uint16_t GetUShort(const CNameString88& name) const;
    int GetInt(const CNameString88& name) const;
    float GetFloat(const CNameString88& name) const;
    // The numeric forms answer whether the value was there and a number.
    bool Read(const CNameString88& name, uint16_t& out) const;
    void Read(const CNameString88& name, bool& out) const;
    bool Read(const CNameString88& name, int& out) const;
    bool Read(const CNameString88& name, unsigned int& out) const;
    bool Read(const CNameString88& name, float& out) const;
    void ReadWString(const CNameString88& name, std::u16string& out) const;
    std::u16string GetValueString(const CNameString88& name) const;
    // "x y"; (0, 0) when absent, and a number that cannot be read stays 0. A value that is
    // not two numbers is logged as the numeric readers log theirs.
    CVector2 ReadVector2(const CNameString88& name) const;
    // A colour attribute (ReadColorAttribute); an absent key leaves out unchanged.
    void ReadColor(const CNameString88& name, CColor& out) const;
    // The value as a name; an absent key gives the empty name.
    template <uint16_t N>
    void ReadName(const CNameString88& name, CNameString<char, N>& out) const
    {
        out.Assign(GetValue(name).GetText());
    }

    // Loading appends the top-level elements of the document as children of this group.
    // A narrow path goes through the file system (packs, language folder, disk).
    // openAtEnd, when given, receives how many elements the file left open (a file cut
    // short leaves some; what it held is still loaded); damage, when given, what the log
    // says of it (the file and the line of the element left open), empty for a whole file;
    // unread, when given, the file read (a language copy, when that was it) and why it
    // was not loaded: "is missing", "is empty", "is a folder", "cannot be read: <why>",
    // "is not readable XML". Every message names the file read.
    bool LoadXml(const char* path, int* openAtEnd = nullptr, std::string* damage = nullptr,
                 SUnreadFile* unread = nullptr);
    // A wide path is a disk file; a relative one is taken from the current directory.
    bool LoadXml(const std::u16string& path, int* openAtEnd = nullptr);
    bool ParseXml(const char* text);
    // openAtEnd: see core::ParseXml. sourceFile names the text in messages about its
    // elements (see GetSourceFile).
    bool ParseXml(const char* bytes, uint32_t length, int* openAtEnd = nullptr, const char* sourceFile = nullptr);
    // Loads every disk file matching mask, or fallbackMask when none does; the number listed.
    size_t LoadFiles(const std::u16string& mask, const std::u16string& fallbackMask);
    // Adds a group named groupName to target holding a copy of every child of each
    // outermost sectionName element of the files.
    static bool LoadFileSet(CSettingsGroup& target, const std::u16string& mask, const std::u16string& fallbackMask,
                            const CNameString88& groupName, const CNameString88& sectionName, bool swap);

private:
    // The loader sets where each element was read.
    friend class CSettingsTreeBuilder;

    // Pre-order search of the children: a matching child, else (when recursive) its subtree.
    template <typename Match>
    const CSettingsGroupPtr* FindChildIf(const Match& matches, bool recursive) const;
    const CSettingsGroupPtr* FindNamed(const CNameString88& key, bool recursive) const;
    // Numeric readers share one conversion; false when absent or not a number.
    template <typename T>
    bool ReadNumber(const CNameString88& name, T& out) const;
    void ReportUnreadable(const Attribute& attribute, const char* expected, const std::string& outcome) const;
    // "true" is true; anything but "false" (or nothing) is told and read as false.
    bool ReadYesNo(const Attribute& attribute) const;

    CInternedName m_Name;
    CSettingsGroup* m_Parent = nullptr;
    std::vector<CSettingsGroupPtr> m_Children;
    std::vector<NamedChild> m_NamedChildren;
    std::vector<Attribute> m_Attributes;
    // Held by a process-wide list of the names of files read, so groups share it.
    const std::string* m_SourceFile = nullptr;
    int m_SourceLine = 0;
};

} // namespace kt::core
