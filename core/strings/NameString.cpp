/*
 * Implements the name string operations once for both character sizes, working on a header, a raw
 * buffer and a charSize of 1 or 2. Operations that change the length end in Finish, which keeps
 * the text terminated and clears the cached hash. Equals fills that hash in again when it needs
 * it. The callers pass the true capacity, and the length must stay below it.
 */
#include "core/strings/NameString.h"

#include <cstring>

namespace kt::core::namestr {
namespace {

// Narrow characters go through unsigned char, so bytes from 0x80 up don't turn negative and sort
// after ASCII. The memcpy reads a wide unit without asking for alignment.
char16_t Unit(const void* text, size_t charSize, size_t index)
{
    if (charSize == 1)
        return static_cast<unsigned char>(static_cast<const char*>(text)[index]);
    char16_t c;
    std::memcpy(&c, static_cast<const char*>(text) + index * 2, 2);
    return c;
}

void SetUnit(void* text, size_t charSize, size_t index, char16_t c)
{
    if (charSize == 1)
        static_cast<char*>(text)[index] = static_cast<char>(c & 0xFF);
    else
        std::memcpy(static_cast<char*>(text) + index * 2, &c, 2);
}

// Sets the length, writes the terminator and drops the cached hash.
void Finish(NameHeader& header, void* text, size_t charSize, size_t length)
{
    header.Length = static_cast<uint16_t>(length);
    SetUnit(text, charSize, length, 0);
    header.Hash = 0;
}

// Guards against a capacity of 0, where capacity - 1 would wrap to a huge size.
size_t Room(size_t capacity)
{
    return capacity > 0 ? capacity - 1 : 0;
}

} // namespace

uint16_t ComputeHash(const void* text, size_t length, size_t charSize)
{
    const auto* bytes = static_cast<const unsigned char*>(text);
    const size_t count = length * charSize;
    uint16_t h = 0;
    // Takes two bytes at a time, low byte first, and rotates the sum right by one bit before each
    // addition. Narrow "abc" gives 0x6261, which rotates to 0xB130, and adding 0x0063 makes
    // 0xB193.
    for (size_t i = 0; i < count; i += 2) {
        // An odd byte count takes the terminator (always 0) as the high byte.
        const uint16_t high = i + 1 < count ? bytes[i + 1] : 0;
        const uint16_t u = static_cast<uint16_t>(bytes[i] | (high << 8));
        const uint16_t rotated = static_cast<uint16_t>((h >> 1) | (h << 15));
        h = static_cast<uint16_t>(u + rotated);
    }
    // 0 is kept to mean "not computed", so a sum of 0, as for the empty text, becomes 1.
    return h == 0 ? 1 : h;
}

uint16_t UpdateHash(const NameHeader& header, const void* text, size_t charSize)
{
    if (header.Hash == 0)
        header.Hash = ComputeHash(text, header.Length, charSize);
    return header.Hash;
}

size_t BoundedLength(const void* text, size_t charSize, size_t limit)
{
    if (!text)
        return 0;
    size_t n = 0;
    // The limit is tested before the read, so a text without a terminator is fine if it holds at
    // least limit characters.
    while (n < limit && Unit(text, charSize, n) != 0)
        ++n;
    return n;
}

void Assign(NameHeader& header, void* text, size_t charSize, size_t capacity, const void* source, size_t count)
{
    if (!source)
        count = 0;
    // With a capacity of 4, "hello" is cut to "hel".
    if (count > Room(capacity))
        count = Room(capacity);
    if (count > 0)
        std::memmove(text, source, count * charSize); // the source may be this very text
    Finish(header, text, charSize, count);
}

void Append(NameHeader& header, void* text, size_t charSize, size_t capacity, const void* source, size_t count)
{
    const size_t length = header.Length;
    if (!source)
        count = 0;
    // The subtraction relies on length being at most capacity - 1. With capacity 8 and length 5,
    // only 2 more characters fit.
    if (count > Room(capacity) - length)
        count = Room(capacity) - length;
    if (count > 0)
        std::memmove(static_cast<char*>(text) + length * charSize, source, count * charSize);
    Finish(header, text, charSize, length + count);
}

void Resize(NameHeader& header, void* text, size_t charSize, size_t capacity, size_t newLength, char16_t fill)
{
    if (newLength > Room(capacity))
        newLength = Room(capacity);
    // An unchanged length keeps the cached hash. When shrinking, the loop below does nothing and
    // Finish just moves the terminator.
    if (newLength == header.Length)
        return;
    for (size_t i = header.Length; i < newLength; ++i)
        SetUnit(text, charSize, i, fill);
    Finish(header, text, charSize, newLength);
}

void Erase(NameHeader& header, void* text, size_t charSize, size_t from, size_t to)
{
    const size_t length = header.Length;
    if (to > length)
        to = length;
    if (from >= to)
        return;
    char* base = static_cast<char*>(text);
    // Erasing [1, 3) from "abcdef" moves "def" to index 1 and leaves "adef"; Finish then writes
    // the new terminator.
    std::memmove(base + from * charSize, base + to * charSize, (length - to) * charSize);
    Finish(header, text, charSize, length - (to - from));
}

void SetAt(NameHeader& header, void* text, size_t charSize, size_t index, char16_t c)
{
    if (index >= header.Length)
        return;
    // Writing 0 doesn't shorten the text: Length stays, though Compare and Find will stop there.
    SetUnit(text, charSize, index, c);
    header.Hash = 0;
}

char16_t GetAt(const NameHeader& header, const void* text, size_t charSize, size_t index)
{
    return index < header.Length ? Unit(text, charSize, index) : 0;
}

bool Equals(const NameHeader& a, const void* textA, const NameHeader& b, const void* textB, size_t charSize)
{
    if (a.Length != b.Length)
        return false;
    // Different hashes prove the texts differ, but equal ones prove nothing, so memcmp decides. It
    // covers the full length, including characters after an embedded 0.
    if (UpdateHash(a, textA, charSize) != UpdateHash(b, textB, charSize))
        return false;
    return std::memcmp(textA, textB, a.Length * charSize) == 0;
}

// Reads up to the terminators and ignores Length, so both texts must be terminated. A null b
// counts as empty; a must not be null.
int Compare(const void* a, const void* b, size_t charSize)
{
    if (!b)
        return Unit(a, charSize, 0) != 0 ? 1 : 0;
    for (size_t i = 0;; ++i) {
        const char16_t ca = Unit(a, charSize, i);
        const char16_t cb = Unit(b, charSize, i);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int Find(const NameHeader& header, const void* text, size_t charSize, const void* needle, size_t start)
{
    // Like strstr: the text ends at its first 0, which Resize or SetAt may have put early.
    const size_t length = BoundedLength(text, charSize, header.Length);
    if (start > length)
        return -1;
    const size_t needleLength = BoundedLength(needle, charSize, SIZE_MAX);
    if (needleLength > length - start)
        return -1;
    const char* base = static_cast<const char*>(text);
    for (size_t i = start; i + needleLength <= length; ++i) {
        // An empty or null needle matches at start without reaching memcmp. Searching "abcabc" for
        // "bc" from 2 gives 4.
        if (needleLength == 0 || std::memcmp(base + i * charSize, needle, needleLength * charSize) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsValid(const NameHeader& header, const void* text, size_t charSize, size_t capacity)
{
    // This must come first: the checks below read the buffer up to Length, which may hold anything
    // in a record from a file.
    if (header.Capacity != capacity || header.Length >= capacity)
        return false;
    if (Unit(text, charSize, header.Length) != 0)
        return false;
    return header.Hash == 0 || header.Hash == ComputeHash(text, header.Length, charSize);
}

} // namespace kt::core::namestr
