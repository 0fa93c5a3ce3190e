/*
 * Builds and searches a tree of named groups, each holding its children in insertion order and its
 * attributes sorted by name text. Parents own children through shared pointers, while the link
 * back to the parent is a raw pointer that adding, removing and destroying keep in step. A child
 * added under a key sits in a second list as well, so both lists must change together. The
 * searches return a pointer into these lists or null, and the public lookups turn that into an
 * owning pointer, either null or the shared empty group. Attribute lookup is a binary search, so
 * it depends on insertion using the same text order.
 */
#include "core/settings/SettingsGroup.h"

#include "core/xml/XmlValueReport.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kt::core {
namespace {

// Room made by the first attribute: most elements have several.
constexpr size_t kAttributesReserved = 8;

// Name string equality: length, then hash, then text.
bool NameEquals(const CInternedName& name, const CNameString88& key)
{
    // The cheap tests come first, and equal lengths are what let the byte comparison use the key's
    // length for both texts.
    return name.GetLength() == key.GetLength() && name.GetHash() == key.UpdateHash() &&
           std::memcmp(name.GetText(), key.GetText(), key.GetLength()) == 0;
}

const CSettingsGroupPtr& OrEmpty(const CSettingsGroupPtr* found)
{
    return found ? *found : CSettingsGroup::EmptyGroup();
}

// Returns a copy that shares ownership, so the result stays usable after the list that the found
// pointer points into changes.
CSettingsGroupPtr OrNull(const CSettingsGroupPtr* found)
{
    return found ? *found : CSettingsGroupPtr();
}

} // namespace

CSettingsGroup::CSettingsGroup() = default;

CSettingsGroup::CSettingsGroup(const CNameString88& name) : m_Name(name)
{
}

CSettingsGroup::CSettingsGroup(const CInternedName& name) : m_Name(name)
{
}

CSettingsGroup::~CSettingsGroup()
{
    // A child may have been added to another group since, which overwrote its parent link; only
    // links that still point here are cleared.
    for (const CSettingsGroupPtr& child : m_Children)
        if (child->m_Parent == this)
            child->m_Parent = nullptr;
}

const CSettingsGroupPtr& CSettingsGroup::EmptyGroup()
{
    // Created on first use and never deleted, so the reference stays valid even while other
    // statics are destroyed at exit.
    static const CSettingsGroupPtr* group = new CSettingsGroupPtr(new CSettingsGroup);
    return *group;
}

const CSettingsRefCountedConstString& CSettingsGroup::EmptyValue()
{
    static const CSettingsRefCountedConstString* value = new CSettingsRefCountedConstString;
    return *value;
}

const CInternedName& CSettingsGroup::EmptyName()
{
    static const CInternedName* name = new CInternedName;
    return *name;
}

const std::string& CSettingsGroup::GetSourceFile() const
{
    static const std::string* none = new std::string;
    return m_SourceFile ? *m_SourceFile : *none;
}

std::string CSettingsGroup::DescribeSource() const
{
    return m_SourceLine > 0 ? DescribeXmlPlace(GetSourceFile(), m_SourceLine) : std::string();
}

void CSettingsGroup::AddChild(const CSettingsGroupPtr& child, const CInternedName& key)
{
    if (!child)
        return;
    // The link names the group the child was last added to. An earlier parent is not told and
    // keeps the child in its own lists.
    child->m_Parent = this;
    m_Children.push_back(child);
    if (!key.IsEmpty())
        m_NamedChildren.push_back({key, child});
}

void CSettingsGroup::AddChild(const CSettingsGroupPtr& child, const CNameString88& key)
{
    AddChild(child, CInternedName(key));
}

void CSettingsGroup::RemoveChild(const CSettingsGroup* child)
{
    const auto found = std::find_if(m_Children.begin(), m_Children.end(),
                                    [child](const CSettingsGroupPtr& c) { return c.get() == child; });
    if (found == m_Children.end())
        return;
    // The keyed entry holds a second reference to the child, so it has to go too, or key lookups
    // would still find the removed group.
    const auto named = std::find_if(m_NamedChildren.begin(), m_NamedChildren.end(),
                                    [child](const NamedChild& n) { return n.Child.get() == child; });
    if (named != m_NamedChildren.end())
        m_NamedChildren.erase(named);
    (*found)->m_Parent = nullptr;
    // Erasing may drop the last reference and destroy the child, so its parent link is cleared
    // before this.
    m_Children.erase(found);
}

void CSettingsGroup::SetAttribute(const CInternedName& name, CSettingsRefCountedConstString value)
{
    if (m_Attributes.empty())
        m_Attributes.reserve(kAttributesReserved);
    // Inserting after every entry that does not sort after the name is what a stable sort
    // of the appended entry gives.
    const auto at = std::upper_bound(m_Attributes.begin(), m_Attributes.end(), name,
                                     [](const CInternedName& n, const Attribute& a) {
                                         // FindAttribute relies on this byte-wise, case-sensitive
                                         // order; change both together. Adding "b" to a, b, c puts
                                         // it at index 2, after the existing "b".
                                         return std::strcmp(n.GetText(), a.Name.GetText()) < 0;
                                     });
    m_Attributes.insert(at, Attribute{name, std::move(value)});
}

void CSettingsGroup::SetAttribute(const char* name, CSettingsRefCountedConstString value)
{
    SetAttribute(CInternedName(CNameString88(name ? name : "")), std::move(value));
}

void CSettingsGroup::CopyTo(CSettingsGroup& target) const
{
    // Copying onto itself would append to the child list while the loop below walks it.
    if (&target == this)
        return;
    target.m_Name = m_Name;
    for (const CSettingsGroupPtr& child : m_Children) {
        CSettingsGroupPtr copy(new CSettingsGroup);
        child->CopyTo(*copy);
        // The key is stored beside the child, not in it, so it is looked up by pointer. A child
        // without one passes the empty key, which AddChild leaves out of the keyed list.
        const auto named = std::find_if(m_NamedChildren.begin(), m_NamedChildren.end(),
                                        [&child](const NamedChild& n) { return n.Child == child; });
        target.AddChild(copy, named != m_NamedChildren.end() ? named->Key : CInternedName());
    }
    // Attributes replace those of the target, whereas the children above were appended to the ones
    // it had.
    target.m_Attributes = m_Attributes;
    target.m_SourceFile = m_SourceFile;
    target.m_SourceLine = m_SourceLine;
}

size_t CSettingsGroup::CountChildren(const CNameString88& name) const
{
    if (name.IsEmpty())
        return m_Children.size();
    return static_cast<size_t>(std::count_if(m_Children.begin(), m_Children.end(), [&name](const CSettingsGroupPtr& c) {
        return NameEquals(c->m_Name, name);
    }));
}

template <typename Match>
const CSettingsGroupPtr* CSettingsGroup::FindChildIf(const Match& matches, bool recursive) const
{
    for (const CSettingsGroupPtr& child : m_Children) {
        // The child itself is tested before its subtree, so a match nearer the root on the same
        // branch wins.
        if (matches(*child))
            return &child;
        if (recursive && !child->m_Children.empty())
            if (const CSettingsGroupPtr* found = child->FindChildIf(matches, true))
                return found;
    }
    return nullptr;
}

const CSettingsGroupPtr* CSettingsGroup::FindNamed(const CNameString88& key, bool recursive) const
{
    // The recursion descends only through keyed children: a keyed group below a child added
    // without a key is not found from here.
    for (const NamedChild& named : m_NamedChildren) {
        if (NameEquals(named.Key, key))
            return &named.Child;
        if (recursive && !named.Child->m_Children.empty())
            if (const CSettingsGroupPtr* found = named.Child->FindNamed(key, true))
                return found;
    }
    return nullptr;
}

CSettingsGroupPtr CSettingsGroup::FindChild(const CNameString88& name, bool recursive) const
{
    return OrNull(FindChildIf([&name](const CSettingsGroup& g) { return NameEquals(g.m_Name, name); }, recursive));
}

CSettingsGroupPtr CSettingsGroup::GetChild(const CNameString88& name, bool recursive) const
{
    return OrEmpty(FindChildIf([&name](const CSettingsGroup& g) { return NameEquals(g.m_Name, name); }, recursive));
}

CSettingsGroupPtr CSettingsGroup::FindNamedChild(const CNameString88& key, bool recursive) const
{
    return OrNull(FindNamed(key, recursive));
}

CSettingsGroupPtr CSettingsGroup::GetNamedChild(const CNameString88& key, bool recursive) const
{
    return OrEmpty(FindNamed(key, recursive));
}

CSettingsGroupPtr CSettingsGroup::FindChildWithAttribute(const CNameString88& name, const CNameString88& attribute,
                                                         std::string_view value, bool recursive) const
{
    const auto matches = [&](const CSettingsGroup& g) {
        if (!NameEquals(g.m_Name, name))
            return false;
        const Attribute* found = g.FindAttribute(attribute);
        // An absent attribute does not match even when the wanted value is empty. With duplicate
        // names only the one entry found is compared.
        return found && found->Value == value;
    };
    return OrNull(FindChildIf(matches, recursive));
}

CSettingsGroupPtr CSettingsGroup::GetChildWithAttribute(const CNameString88& name, const CNameString88& attribute,
                                                        std::string_view value, bool recursive) const
{
    const CSettingsGroupPtr found = FindChildWithAttribute(name, attribute, value, recursive);
    return found ? found : EmptyGroup();
}

CSettingsGroupPtr CSettingsGroup::FindFirstChild() const
{
    return m_Children.empty() ? CSettingsGroupPtr() : m_Children.front();
}

CSettingsGroupPtr CSettingsGroup::GetFirstChild() const
{
    return m_Children.empty() ? EmptyGroup() : m_Children.front();
}

CSettingsGroupPtr CSettingsGroup::FindNextSibling() const
{
    if (!m_Parent || m_Name.IsEmpty())
        return {};
    const std::vector<CSettingsGroupPtr>& siblings = m_Parent->m_Children;
    // The position is searched from the front on each call, so stepping through 1000 siblings this
    // way costs about 500,000 comparisons; GetChildren avoids that.
    const auto self = std::find_if(siblings.begin(), siblings.end(),
                                   [this](const CSettingsGroupPtr& c) { return c.get() == this; });
    if (self == siblings.end() || self + 1 == siblings.end())
        return {};
    return *(self + 1);
}

CSettingsGroupPtr CSettingsGroup::GetNextSibling() const
{
    // After the last sibling this gives the empty group, whose next sibling is the empty group
    // again, so a walk must stop on it and not wait for null.
    const CSettingsGroupPtr found = FindNextSibling();
    return found ? found : EmptyGroup();
}

const CInternedName& CSettingsGroup::GetAttributeAt(size_t index) const
{
    return index < m_Attributes.size() ? m_Attributes[index].Name : EmptyName();
}

const CSettingsGroup::Attribute* CSettingsGroup::FindAttribute(const CNameString88& name) const
{
    // Signed on purpose: high becomes -1 for an empty list or a name sorting before the first
    // entry, and an unsigned index would wrap.
    int low = 0;
    int high = static_cast<int>(m_Attributes.size()) - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const Attribute& attribute = m_Attributes[static_cast<size_t>(middle)];
        // The first equal entry met ends the search. In a, b, b, b, c the first middle is index 2,
        // so the second "b" is returned.
        if (NameEquals(attribute.Name, name))
            return &attribute;
        if (std::strcmp(attribute.Name.GetText(), name.GetText()) > 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

} // namespace kt::core
