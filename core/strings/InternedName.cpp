#include "core/strings/InternedName.h"

#include "core/xml/XmlPool.h"

#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string_view>

namespace kt::core {
namespace {

std::string_view TextOf(const NameHeader* name)
{
    return {reinterpret_cast<const char*>(name + 1), name->Length};
}

struct TextLess {
    using is_transparent = void;
    bool operator()(const NameHeader* a, const NameHeader* b) const { return TextOf(a) < TextOf(b); }
    bool operator()(const NameHeader* a, std::string_view b) const { return TextOf(a) < b; }
    bool operator()(std::string_view a, const NameHeader* b) const { return a < TextOf(b); }
};

struct InternedSet {
    std::mutex Lock; // loaders may intern off the main thread
    std::set<const NameHeader*, TextLess> Names;
};

InternedSet& Set()
{
    // Lives until the process ends, like the copies it points to.
    static InternedSet* set = new InternedSet;
    return *set;
}

const NameHeader* NewCopy(std::string_view text, uint16_t hash)
{
    const size_t capacity = text.size() + 1 < 2 ? 2 : text.size() + 1;
    // One spare byte, since the pool does not align what it hands out.
    const size_t size = sizeof(NameHeader) + capacity + 1;
    auto* raw = static_cast<char*>(AllocInternedText(static_cast<uint32_t>(size)));
    if (!raw)
        throw std::bad_alloc();
    raw += reinterpret_cast<uintptr_t>(raw) & 1;
    auto* header = reinterpret_cast<NameHeader*>(raw);
    header->Length = static_cast<uint16_t>(text.size());
    header->Capacity = static_cast<uint16_t>(capacity);
    header->Hash = hash;
    header->Padding = 0;
    char* chars = raw + sizeof(NameHeader);
    std::memcpy(chars, text.data(), text.size());
    std::memset(chars + text.size(), 0, capacity - text.size());
    return header;
}

} // namespace

CInternedName::CInternedName()
{
    // Default ids are common; look the empty name up once.
    static const NameHeader* const empty = Intern("", 0, 0);
    m_Name = empty;
}

const NameHeader* CInternedName::Intern(const char* text, size_t length, uint16_t hash)
{
    const std::string_view key(text, length);
    InternedSet& set = Set();
    std::lock_guard<std::mutex> lock(set.Lock);
    const auto found = set.Names.find(key);
    if (found != set.Names.end())
        return *found;
    // The copy's hash is filled in now, so no thread ever writes to a shared copy.
    if (hash == 0)
        hash = namestr::ComputeHash(text, length, 1);
    const NameHeader* copy = NewCopy(key, hash);
    set.Names.insert(copy);
    return copy;
}

} // namespace kt::core
