#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kt::core {

// The header every name string starts with; interned copies use it too. The
// characters follow it directly, so a name of capacity N takes 8 + N * sizeof(C) bytes
// and is written to binary files whole.
struct NameHeader {
    uint16_t Length;        // characters in use
    uint16_t Capacity;      // characters in the buffer, terminator included
    mutable uint16_t Hash;  // 0 until first needed; equality fills it in
    uint16_t Padding;       // never read
};
static_assert(sizeof(NameHeader) == 8);

// The routines behind every name string, for either character size. Texts coming from
// files can be longer than a name holds: every routine here keeps to the capacity and
// cuts the text to capacity - 1 characters.
namespace namestr {

uint16_t ComputeHash(const void* text, size_t length, size_t charSize);
// The cached hash, computed and cached first when missing.
uint16_t UpdateHash(const NameHeader& header, const void* text, size_t charSize);
// Characters before the terminator, counting no further than limit.
size_t BoundedLength(const void* text, size_t charSize, size_t limit);

void Assign(NameHeader& header, void* text, size_t charSize, size_t capacity, const void* source, size_t count);
void Append(NameHeader& header, void* text, size_t charSize, size_t capacity, const void* source, size_t count);
void Resize(NameHeader& header, void* text, size_t charSize, size_t capacity, size_t newLength, char16_t fill);
void Erase(NameHeader& header, void* text, size_t charSize, size_t from, size_t to);
void SetAt(NameHeader& header, void* text, size_t charSize, size_t index, char16_t c);
char16_t GetAt(const NameHeader& header, const void* text, size_t charSize, size_t index);

bool Equals(const NameHeader& a, const void* textA, const NameHeader& b, const void* textB, size_t charSize);
// strcmp order for narrow text, wcscmp order (unsigned 16-bit units) for wide text.
int Compare(const void* a, const void* b, size_t charSize);
int Find(const NameHeader& header, const void* text, size_t charSize, const void* needle, size_t start);
bool IsValid(const NameHeader& header, const void* text, size_t charSize, size_t capacity);

} // namespace namestr

// A fixed-capacity string of N characters (terminator included) that lives inside its
// owner with no heap use, and compares fast by length and a cached 16-bit hash.
template <typename C, uint16_t N>
class CNameString {
    static_assert(std::is_same_v<C, char> || std::is_same_v<C, char16_t>, "narrow or UTF-16 characters");
    static_assert(N >= 1, "room for the terminator");

public:
    using CharType = C;
    static constexpr uint16_t kCapacity = N;

    CNameString() : m_Header{0, N, 0, 0}, m_Text{} {}
    CNameString(const C* text) : CNameString() { Assign(text); }
    CNameString(const C* text, size_t count) : CNameString() { Assign(text, count); }
    CNameString(const CNameString&) = default;
    CNameString& operator=(const CNameString&) = default;

    // From another capacity: the text, and the source's cached hash when nothing was cut.
    template <uint16_t M>
    CNameString(const CNameString<C, M>& other) : CNameString() { CopyFrom(other); }
    template <uint16_t M>
    CNameString& operator=(const CNameString<C, M>& other)
    {
        CopyFrom(other);
        return *this;
    }

    void Clear() { Assign(m_Text, 0); }

    void Assign(const C* text)
    {
        Assign(text, namestr::BoundedLength(text, sizeof(C), N - 1));
    }
    void Assign(const C* text, size_t count)
    {
        namestr::Assign(m_Header, m_Text, sizeof(C), N, text, count);
    }
    void Assign(const C* text, size_t start, size_t count) { Assign(text + start, count); }

    CNameString& operator+=(const C* text)
    {
        const size_t room = N - 1 - m_Header.Length;
        namestr::Append(m_Header, m_Text, sizeof(C), N, text, namestr::BoundedLength(text, sizeof(C), room));
        return *this;
    }
    template <uint16_t M>
    CNameString& operator+=(const CNameString<C, M>& other)
    {
        namestr::Append(m_Header, m_Text, sizeof(C), N, other.GetText(), other.GetLength());
        return *this;
    }

    const C* GetText() const { return m_Text; }
    size_t GetLength() const { return m_Header.Length; }
    size_t GetCapacity() const { return N; }
    bool IsEmpty() const { return m_Header.Length == 0; }

    // 0 for an index at or past the end.
    C GetAt(size_t index) const { return static_cast<C>(namestr::GetAt(m_Header, m_Text, sizeof(C), index)); }
    // Only characters of the text can be set; other indices are ignored.
    void SetAt(size_t index, C c) { namestr::SetAt(m_Header, m_Text, sizeof(C), index, static_cast<char16_t>(c)); }

    uint16_t UpdateHash() const { return namestr::UpdateHash(m_Header, m_Text, sizeof(C)); }

    template <uint16_t M>
    bool Equals(const CNameString<C, M>& other) const
    {
        return namestr::Equals(m_Header, m_Text, other.m_Header, other.m_Text, sizeof(C));
    }
    template <uint16_t M>
    bool operator==(const CNameString<C, M>& other) const { return Equals(other); }
    template <uint16_t M>
    bool operator!=(const CNameString<C, M>& other) const { return !Equals(other); }

    int Compare(const C* text) const { return namestr::Compare(m_Text, text, sizeof(C)); }
    template <uint16_t M>
    int Compare(const CNameString<C, M>& other) const { return Compare(other.GetText()); }
    bool operator==(const C* text) const { return Compare(text) == 0; }
    bool operator!=(const C* text) const { return Compare(text) != 0; }
    bool NotEquals(const C* text) const { return Compare(text) != 0; }

    // Growing sets the new characters to fill; the length never passes N - 1.
    void Resize(size_t newLength, C fill = 0)
    {
        namestr::Resize(m_Header, m_Text, sizeof(C), N, newLength, static_cast<char16_t>(fill));
    }
    // Removes [from, to); to is limited to the length.
    void Erase(size_t from, size_t to) { namestr::Erase(m_Header, m_Text, sizeof(C), from, to); }
    // -1 when absent, and for a start past the end of the text.
    int Find(const C* text, size_t start = 0) const
    {
        return namestr::Find(m_Header, m_Text, sizeof(C), text, start);
    }

    // For records read from files: the length fits, the capacity field is N, the text
    // is terminated at its length, and a cached hash matches the text.
    bool IsValid() const { return namestr::IsValid(m_Header, m_Text, sizeof(C), N); }

private:
    template <typename, uint16_t>
    friend class CNameString;

    template <uint16_t M>
    void CopyFrom(const CNameString<C, M>& other)
    {
        Assign(other.m_Text, other.m_Header.Length);
        if (m_Header.Length == other.m_Header.Length)
            m_Header.Hash = other.m_Header.Hash;
    }

    NameHeader m_Header;
    C m_Text[N];
};

// Capacities in use.
using CNameString24 = CNameString<char, 24>;
using CNameString56 = CNameString<char, 56>;
using CNameString88 = CNameString<char, 88>; // the common name and key type
using CNameString112 = CNameString<char, 112>;
using CNameString120 = CNameString<char, 120>;
using CWideNameString11 = CNameString<char16_t, 11>;
using CWideNameString28 = CNameString<char16_t, 28>;
using CWideNameString124 = CNameString<char16_t, 124>;
using CWideNameString256 = CNameString<char16_t, 256>;
using CWideNameString512 = CNameString<char16_t, 512>;

// Records holding names are copied and written to files whole.
static_assert(sizeof(CNameString88) == 96);
static_assert(sizeof(CNameString112) == 120);
static_assert(sizeof(CNameString120) == 128);
static_assert(sizeof(CWideNameString256) == 8 + 512);
static_assert(std::is_trivially_copyable_v<CNameString88> && std::is_standard_layout_v<CNameString88>);
static_assert(std::is_trivially_copyable_v<CWideNameString256> && std::is_standard_layout_v<CWideNameString256>);

template <uint16_t N>
CNameString88 operator+(const CNameString<char, N>& name, const char* text)
{
    CNameString88 result(name);
    result += text;
    return result;
}

template <uint16_t N, uint16_t M>
CNameString88 operator+(const CNameString<char, N>& name, const CNameString<char, M>& other)
{
    CNameString88 result(name);
    result += other;
    return result;
}

} // namespace kt::core
